/*
 * Runs the game without a window and checks that it boots into a level, keeps its currency between
 * runs and reports what it did. Run goes through RunGame as the program does, while two tests
 * build the app by hand to look inside it or to change the balance. All runs of a test share one
 * save folder, which is how one run can see what another left behind.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "velmora/game/VelmoraMain.h"
#include "velmora/managers/GameManagers.h"

namespace velmora {
namespace {

class RunGameTest : public ::testing::Test {
  protected:
    RunGameTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-run-XXXXXX").string();
        saveDir = mkdtemp(pattern.data());
    }
    ~RunGameTest() override {
        GameManagers::ResetStaticState();
        std::filesystem::remove_all(saveDir);
    }
    nlohmann::json Run(double seconds) {
        LaunchOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.maxSeconds = seconds;
        nlohmann::json report;
        // Uses EXPECT because gtest's ASSERT can return only from void functions, and this one
        // returns the report.
        EXPECT_EQ(RunGame(options, &report), 0);
        return report;
    }
    std::filesystem::path saveDir;
};

TEST_F(RunGameTest, HeadlessRunBootsIntoTheSavedLevelScene) {
    engine::AppConfig config;
    config.saveDir = saveDir;
    engine::App app(config);
    GameManagers::Launch(app, GameManagers::PlaceholderBuildList());
    // The launch alone stays in the first scene; it takes some frames to move on to the level.
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), 0);
    app.RunHeadless(0.1);
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), 1);
    EXPECT_NE(corvane::CorvaneCore::BehavioursHolder(), nullptr);
}

TEST_F(RunGameTest, QuittingAfterACurrencyChangeKeepsTheNewBalanceForTheNextRun) {
    EXPECT_EQ(Run(0.2)["currency"], 0.0);
    {
        // A headless run, launched as the runner launches it, that earns coins and quits.
        engine::AppConfig config;
        // The block ends this app's life before the next Run opens the same save folder.
        config.saveDir = saveDir;
        engine::App app(config);
        GameManagers::Launch(app, GameManagers::PlaceholderBuildList());
        app.RunHeadless(0.5);
        // Adds to the balance the app loaded, which the run before showed to be 0, so 48 is what
        // must be found later.
        corvane::GameCurrencyManager::SetCurrencyAmount(
            corvane::GameCurrencyManager::CurrencyAmount() + 48.0f);
        app.RunHeadless(1.0);
        app.NotifyQuit();
    }
    EXPECT_EQ(Run(0.2)["currency"], 48.0);
    EXPECT_EQ(Run(0.2)["currency"], 48.0);  // a plain run keeps it too
}

TEST_F(RunGameTest, ReportKeepsItsKeys) {
    const auto report = Run(0.5);
    for (const char* key :
         {"seed", "frames", "simulated_seconds", "wall_seconds", "levels", "currency"})
        EXPECT_TRUE(report.contains(key)) << key;
    // Half a second makes 30 frames, so a headless run steps at 60 a second, however long it
    // really takes.
    EXPECT_EQ(report["frames"], 30);
}

}  // namespace
}  // namespace velmora
