/*
 * Covers managers whose work is mostly loading settings and saved values at launch: score,
 * ranking, upgrades and store review. Tests that need their own settings build an assets folder
 * with UseAssets, then plant saved values, then call Initialize, which reads both. That order
 * matters because UseAssets replaces the app and clears the static state.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/systems/ranking/RankingManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/systems/score/ScoreManager.h"
#include "corvane/systems/storereview/StoreReviewManager.h"
#include "corvane/systems/upgrades/UpgradesManager.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

class LaunchOnlyManagersTest : public testing::FrameworkTest {
  protected:
    // Shipped assets plus the given files, under a private assets folder.
    void UseAssets(const std::vector<std::pair<std::string, nlohmann::json>>& files) {
        const auto assets = dir.Path() / "assets";
        // Files from an earlier call must not remain, as a test may call this twice.
        std::filesystem::remove_all(assets);
        std::filesystem::copy(VELMORA_DEFAULT_ASSETS_DIR, assets,
                              std::filesystem::copy_options::recursive);
        for (const auto& [path, json] : files) {
            const auto file = assets / "Resources" / (path + ".json");
            std::filesystem::create_directories(file.parent_path());
            // Truncates, so a given file replaces a shipped one at the same path.
            std::ofstream(file, std::ios::trunc) << json.dump();
        }
        app.reset();
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        // The save folder does not depend on the assets folder, so swapping assets leaves it in
        // place.
        config.saveDir = dir.Path() / "save";
        config.assetsDir = assets;
        app = std::make_unique<engine::App>(config);
    }
};

TEST_F(LaunchOnlyManagersTest, ScoreKeepsTheHighScoreAcrossAResetAndARestart) {
    ScoreManager::Initialize();
    ScoreManager::SetScore(40);
    ScoreManager::SaveScore();
    // This lower score is not saved, so the restart brings back 40 and not 25.
    ScoreManager::SetScore(25);
    EXPECT_EQ(ScoreManager::Highscore(), 40);
    Restart();
    ScoreManager::Initialize();
    EXPECT_EQ(ScoreManager::Score(), 40);
    ScoreManager::ResetScore();
    EXPECT_EQ(ScoreManager::Score(), 0);
    // Resetting removes the stored score, while the high score is kept separately and survives the
    // next restart.
    EXPECT_FALSE(SaveManager::Exists("CV_S"));
    Restart();
    ScoreManager::Initialize();
    EXPECT_EQ(ScoreManager::Score(), 0);
    EXPECT_EQ(ScoreManager::Highscore(), 40);
}

TEST_F(LaunchOnlyManagersTest, RankingTakesTheRankAtTheSavedIndex) {
    UseAssets({{"Ranking System/Rookie", {{"name", "Rookie"}, {"pointsToNextRank", 10}}},
               {"Ranking System/Starter", {{"name", "Starter"}, {"pointsToNextRank", 50}}}});
    // Index 1 is the second file by name: Rookie is 0 and Starter is 1.
    SaveManager::Save("CV_CRI", 1);
    SaveManager::Save("CV_CRP", 7);
    RankingManager::Initialize();
    ASSERT_EQ(RankingManager::Ranks().size(), 2u);
    ASSERT_NE(RankingManager::CurrentRank(), nullptr);
    EXPECT_EQ(RankingManager::CurrentRank()->name, "Starter");  // folders load by file name
    EXPECT_EQ(RankingManager::CurrentRankPoints(), 7);
    // An index past the two ranks is accepted and saved, but CurrentRank then returns null, so
    // callers have to check for it.
    RankingManager::SetCurrentRankIndex(5);
    EXPECT_EQ(RankingManager::CurrentRank(), nullptr);
    EXPECT_EQ(SaveManager::Load("CV_CRI", 0), 5);
}

TEST_F(LaunchOnlyManagersTest, UpgradesLoadOnlyWhenTheSystemIsOn) {
    const nlohmann::json speed = {
        {"saveKey", "speed"}, {"isLockedFromTheStart", true}, {"maxLevel", 2}};
    UseAssets({{"Upgrades System/Settings", {{"isSystemEnabled", false}}},
               {"Upgrades System/Upgrades/Speed", speed}});
    UpgradesManager::Initialize();
    // The upgrade file exists, but the switch in the settings keeps it from being loaded.
    EXPECT_TRUE(UpgradesManager::Upgrades().empty());

    UseAssets({{"Upgrades System/Settings", {{"isSystemEnabled", true}}},
               {"Upgrades System/Upgrades/Speed", speed}});
    SaveManager::Save("CV_UP_speed", 1);
    UpgradesManager::Initialize();
    ASSERT_EQ(UpgradesManager::Upgrades().size(), 1u);
    Upgrade& u = UpgradesManager::Upgrades()[0];
    EXPECT_EQ(u.level, 1);
    // No lock state has been saved yet, so it comes from isLockedFromTheStart, while the level
    // comes from the save.
    EXPECT_TRUE(u.locked);
    u.Increment();
    u.Increment();  // capped at maxLevel
    u.SetLocked(false);
    // Level 1 goes to 2 and stays there. The fallbacks passed to Load, 0 and true, differ from the
    // expected values, so a key that was never written would fail here.
    EXPECT_EQ(SaveManager::Load("CV_UP_speed", 0), 2);
    EXPECT_EQ(SaveManager::Load("CV_UPLS_speed", true), false);
}

TEST_F(LaunchOnlyManagersTest, StoreReviewSettingsAreRead) {
    StoreReviewManager::Initialize();
    EXPECT_EQ(StoreReviewManager::Settings().minIntervalInHoursBetweenRequests, 72.0f);
}

}  // namespace
}  // namespace corvane
