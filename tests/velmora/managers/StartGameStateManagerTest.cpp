#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/fade/FadeGameManagerBehaviour.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/ui/UIManager.h"
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "velmora/events/GameLevelFinishedEvent.h"
#include "velmora/events/GameLevelStartEvent.h"
#include "velmora/events/LevelSetEvent.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/LoadSceneInBoot.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/managers/StartGameStateManager.h"

namespace velmora {
namespace {

using corvane::GameState;
using corvane::GameStateManager;
using corvane::PubSubManager;

// The game's launch over bare level scenes that hold only a level controller.
class LevelControllerTest : public ::testing::Test {
  protected:
    LevelControllerTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-controller-XXXXXX").string();
        saveDir = mkdtemp(pattern.data());
        engine::AppConfig config;
        config.saveDir = saveDir;
        app = std::make_unique<engine::App>(config);
        std::vector<engine::SceneDefinition> build;
        build.push_back({"Boot", [](engine::Scene& s) {
                             s.CreateNode("Boot")->AddComponent<LoadSceneInBoot>();
                         }});
        for (int i = 1; i <= 2; ++i)
            build.push_back({"Level " + std::to_string(i), [](engine::Scene& s) {
                                 s.CreateNode("Controller")->AddComponent<StartGameStateManager>();
                             }});
        GameManagers::Launch(*app, std::move(build));
    }
    ~LevelControllerTest() override {
        app.reset();
        GameManagers::ResetStaticState();
        std::filesystem::remove_all(saveDir);
    }
    void Frame() { app->Tick(app->FrameStep()); }
    // Stops on the first frame at or after the given time. The tiny margin keeps rounding in the
    // summed clock from costing an extra frame when the time is already reached.
    void RunUntil(double time) {
        while (engine::Time::TimeSinceStart() + 1e-9 < time)
            Frame();
    }
    // Checks the condition before each frame, so one that already holds runs none. The result is
    // the condition's final value, which is false when the limit runs out first.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }
    int ActiveIndex() { return app->Scenes().ActiveScene().BuildIndex(); }
    // Reads the log afresh on each call, one JSON object to a line, and returns the parameters of
    // matching events in the order written. If the file does not exist the list is empty.
    std::vector<nlohmann::json> Sent(const std::string& event) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(std::filesystem::path(saveDir) / "analytics" / "appmetrica.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == event)
                out.push_back(j["parameters"]);
        }
        return out;
    }

    std::string saveDir;
    std::unique_ptr<engine::App> app;
};

TEST_F(LevelControllerTest, UncoversTheLevelThenOpensItsStartState) {
    Frame();  // the boot scene asks for level 1
    ASSERT_EQ(ActiveIndex(), 1);
    // The level is loaded at this point, but its state must not open while the fade still covers
    // it.
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::None) << "still covered";
    EXPECT_TRUE(corvane::FadeGameManager::IsFading());
    ASSERT_TRUE(FramesUntil([] { return GameStateManager::CurrentState() == GameState::Menu; }));
    EXPECT_FALSE(corvane::FadeGameManager::IsFading());
}

TEST_F(LevelControllerTest, FirstRunOfAFreshInstallCountsOneForStartAndFinish) {
    Frame();
    ASSERT_TRUE(FramesUntil([] { return GameStateManager::CurrentState() == GameState::Menu; }));
    PubSubManager::Publish(GameLevelStartEvent{});
    PubSubManager::Publish(GameLevelFinishedEvent{GameLevelDoneType::lose});
    // No frame runs between publishing and reading, so the controller has to write both events to
    // the file as they arrive.
    const auto starts = Sent("level_start");
    const auto finishes = Sent("level_finish");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(starts[0]["level_count"], 1);
    // The finish reports the same count as the start: only starting a run raises it, so the two
    // events of one run can be matched.
    EXPECT_EQ(finishes[0]["level_count"], 1);
    EXPECT_EQ(starts[0]["level_number"], 1);
    EXPECT_EQ(starts[0]["level_name"], "scene1");
    EXPECT_EQ(finishes[0]["result"], "lose");
    EXPECT_EQ(StartGameStateManager::LevelCount(), 1) << "saved at once";
}

// Whole seconds of each moment, then the difference: not the difference truncated.
TEST_F(LevelControllerTest, RunTimeIsTheDifferenceOfTruncatedSeconds) {
    struct Case {
        double start, finish;
        int time;
    };
    Frame();
    ASSERT_TRUE(FramesUntil([] { return GameStateManager::CurrentState() == GameState::Menu; }));
    double offset = 0.0;
    // The first pair gives 42 - 10 = 32, and truncating 32.7 would give 32 as well. The second
    // tells the two rules apart: 82 - 50 = 32, while the difference 31.3 would truncate to 31.
    // Both pairs lie on one running clock, so the second has to start after the first has
    // finished.
    for (const Case c : {Case{10.2, 42.9, 32}, Case{50.8, 82.1, 32}}) {
        RunUntil(offset + c.start);
        PubSubManager::Publish(GameLevelStartEvent{});
        RunUntil(offset + c.finish);
        PubSubManager::Publish(GameLevelFinishedEvent{});
        // The log keeps the earlier run too, so the last entry is the one just published.
        EXPECT_EQ(Sent("level_finish").back()["time"], c.time) << c.start << " → " << c.finish;
    }
}

TEST_F(LevelControllerTest, ContinueCoversTheScreenThenLoadsTheNextLevel) {
    Frame();
    ASSERT_TRUE(FramesUntil([] { return GameStateManager::CurrentState() == GameState::Menu; }));
    LoadLevelManager::LevelDone();  // as the leaderboard's continue does first
    // The call only starts the covering fade; level 1 stays active until the screen is covered,
    // which is why the change is waited for.
    StartGameStateManager::StartFadeIn().Invoke();
    EXPECT_TRUE(corvane::FadeGameManager::IsFading());
    ASSERT_TRUE(FramesUntil([&] { return ActiveIndex() != 1; }));
    EXPECT_TRUE(corvane::FadeGameManager::IsCovering() || corvane::FadeGameManager::IsFading())
        << "covered through the load, uncovering after it";
    // The new level goes through the same opening as the first, so the menu state marks the end of
    // its uncovering.
    ASSERT_TRUE(FramesUntil([] { return GameStateManager::CurrentState() == GameState::Menu; }));
    EXPECT_FALSE(corvane::FadeGameManager::IsCovering());
}

// A covering request while another fade still runs would be dropped and the level would
// never change; it waits for the running fade instead.
TEST_F(LevelControllerTest, AContinueDuringTheOpeningFadeStillLeavesTheLevel) {
    Frame();
    ASSERT_TRUE(corvane::FadeGameManager::IsFading());
    // Loads are counted instead of comparing indices: without LevelDone no other level has been
    // picked, so the active index alone might not show that a load took place.
    int loads = 0;
    app->Scenes().sceneLoaded.Add(engine::ListenerId::Keyed(this, 1),
                                  [&](engine::Scene&) { ++loads; });
    // Asked for while the opening fade is still running, as the assertion above makes sure.
    StartGameStateManager::StartFadeIn().Invoke();
    EXPECT_TRUE(FramesUntil([&] { return loads == 1; })) << "the level was not left";
    // The listener refers to a local counter, so it is taken off before the test returns.
    app->Scenes().sceneLoaded.Remove(engine::ListenerId::Keyed(this, 1));
}

// Restart (B, or Esc then Restart) and a level picked in the debug console load a level
// whatever the screen fade is doing. However the two overlap, the loaded level must end up
// uncovered, in its start state, and stay the level that was asked for.
TEST_F(LevelControllerTest, AReloadDuringAFadeEndsOnTheUncoveredLevel) {
    // ContinueWaiting: continue was pressed during the opening fade, so a covering fade waits
    // for it to end.
    enum class During { OpeningFade, ContinueWaiting, CoveringFadeAfterContinue };
    enum class Reload { Restart, DebugLevel };
    struct Case {
        const char* name;
        During during;
        double into;  // how far into the fade, as a share of its length
        Reload reload;
    };
    const Case cases[] = {
        {"opening fade, same frame, restart", During::OpeningFade, 0.0, Reload::Restart},
        {"opening fade, a third in, restart", During::OpeningFade, 0.33, Reload::Restart},
        {"opening fade, last frame, restart", During::OpeningFade, 0.97, Reload::Restart},
        {"opening fade, halfway, debug level", During::OpeningFade, 0.5, Reload::DebugLevel},
        {"continue waiting on the opening fade, restart", During::ContinueWaiting, 0.5,
         Reload::Restart},
        {"continue waiting on the opening fade, debug level", During::ContinueWaiting, 0.2,
         Reload::DebugLevel},
        {"covering fade, same frame, restart", During::CoveringFadeAfterContinue, 0.0,
         Reload::Restart},
        {"covering fade, halfway, restart", During::CoveringFadeAfterContinue, 0.5,
         Reload::Restart},
        {"covering fade, last frame, restart", During::CoveringFadeAfterContinue, 0.97,
         Reload::Restart},
        {"covering fade, a third in, debug level", During::CoveringFadeAfterContinue, 0.33,
         Reload::DebugLevel},
        {"covering fade, last frame, debug level", During::CoveringFadeAfterContinue, 0.97,
         Reload::DebugLevel},
    };
    const auto inMenu = [] {
        return GameStateManager::CurrentState() == GameState::Menu &&
               !corvane::FadeGameManager::IsFading();
    };
    Frame();  // the boot scene loads level 1, whose opening fade starts
    ASSERT_TRUE(corvane::FadeGameManager::IsFading());
    const int fadeFrames = static_cast<int>(std::lround(
        corvane::FadeGameManager::Settings().alphaFade.fadeDurationAnim / app->FrameStep()));
    int loads = 0;
    app->Scenes().sceneLoaded.Add(engine::ListenerId::Keyed(this, 2),
                                  [&](engine::Scene&) { ++loads; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.during == During::CoveringFadeAfterContinue) {
            ASSERT_TRUE(FramesUntil(inMenu));
            GameStateManager::SetCurrentState(GameState::LevelComplete);
            LoadLevelManager::LevelDone();
            StartGameStateManager::StartFadeIn().Invoke();
        } else if (!corvane::FadeGameManager::IsFading()) {
            // The level of the case before is uncovered: reload it to get an opening fade.
            ASSERT_TRUE(FramesUntil(inMenu));
            corvane::UIManager::RestartLevelAction()();
            ASSERT_TRUE(FramesUntil([&] { return corvane::FadeGameManager::IsFading(); }));
        }
        ASSERT_TRUE(corvane::FadeGameManager::IsFading());
        if (c.during == During::ContinueWaiting)
            StartGameStateManager::StartFadeIn().Invoke();
        for (int i = 0; i < static_cast<int>(c.into * fadeFrames); ++i)
            Frame();
        ASSERT_TRUE(corvane::FadeGameManager::IsFading()) << "the case must hit the fade";
        const int asked =
            c.reload == Reload::Restart ? LoadLevelManager::CurrentLevelIndex() : 3 - ActiveIndex();
        loads = 0;
        if (c.reload == Reload::Restart)
            corvane::UIManager::RestartLevelAction()();
        else
            PubSubManager::Publish(LevelSetEvent{asked});
        EXPECT_TRUE(FramesUntil(inMenu)) << "the level stayed covered";
        RunUntil(engine::Time::TimeSinceStart() + 2.0);  // nothing more may follow
        EXPECT_EQ(ActiveIndex(), asked);
        EXPECT_EQ(loads, 1) << "the level was loaded once";
        EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
        EXPECT_FALSE(corvane::FadeGameManager::IsFading());
        EXPECT_FALSE(corvane::FadeGameManager::IsCovering());
        EXPECT_FALSE(corvane::FadeGameManager::Behaviour()->IsCanvasShown()) << "overlay hidden";
        EXPECT_TRUE(PlayLevelState::CanPlayLevel());
    }
    app->Scenes().sceneLoaded.Remove(engine::ListenerId::Keyed(this, 2));
}

// The shipped levels, each with its own fade template: a restart during the opening fade
// and a debug level during the covering fade after continue both end on the uncovered level.
TEST(ShippedLevelReloadTest, EveryFadeTemplateGivesWayToTheReload) {
    struct Case {
        int level;
        const char* fade;
    };
    for (const Case c : {Case{1, "CircleFade"}, Case{2, "AlphaFade"}, Case{3, "DiagonalFade"}}) {
        SCOPED_TRACE(c.fade);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-reload-XXXXXX").string();
        const std::string dir = mkdtemp(pattern.data());
        {
            engine::AppConfig config;
            config.headless = true;
            config.saveDir = dir;
            engine::App app(config);
            GameManagers::Launch(app, LevelScenes::BuildList(app.Config().assetsDir));
            LoadLevelManager::SetCurrentLevelIndex(c.level);
            const auto frames = [&](int n) {
                for (int i = 0; i < n; ++i)
                    app.Tick(app.FrameStep());
            };
            const auto uncovered = [&] {
                for (int i = 0; i < 900; ++i) {
                    if (GameStateManager::CurrentState() == GameState::Menu &&
                        !corvane::FadeGameManager::IsFading())
                        return true;
                    app.Tick(app.FrameStep());
                }
                return false;
            };
            frames(1);
            ASSERT_EQ(app.Scenes().ActiveScene().BuildIndex(), c.level);
            frames(15);
            ASSERT_TRUE(corvane::FadeGameManager::IsFading()) << "opening fade";
            corvane::UIManager::RestartLevelAction()();
            ASSERT_TRUE(uncovered()) << "restart during the opening fade";
            EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), c.level);

            LoadLevelManager::LevelDone();
            StartGameStateManager::StartFadeIn().Invoke();
            frames(15);
            ASSERT_TRUE(corvane::FadeGameManager::IsFading()) << "covering fade";
            const int picked = 4;  // none of the cases
            PubSubManager::Publish(LevelSetEvent{picked});
            ASSERT_TRUE(uncovered()) << "debug level during the covering fade";
            frames(120);
            EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), picked);
            EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
            EXPECT_FALSE(corvane::FadeGameManager::Behaviour()->IsCanvasShown());
        }
        GameManagers::ResetStaticState();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace velmora
