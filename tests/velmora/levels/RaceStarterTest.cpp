#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/game/LaunchOptions.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/levels/RaceStarter.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora {
namespace {

// The listeners are plain functions and can capture nothing, so the times go into file-level
// vectors, which the test clears before it registers them.
std::vector<double> prepared, done;
void OnPrepare() {
    prepared.push_back(engine::Time::TimeSinceStart());
}
void OnDone() {
    done.push_back(engine::Time::TimeSinceStart());
}

TEST(RaceStarter, CountdownEndsOnce2Point7SecondsAfterThePrepareStep) {
    engine::App app;
    prepared.clear();
    done.clear();
    corvane::PubSubManager::RegisterListener<UnitsPrepareForRunningEvent>(&OnPrepare);
    corvane::PubSubManager::RegisterListener<TimerCountDoneEvent>(&OnDone);
    auto* starter = engine::CreateNode("Race")->AddComponent<RaceStarter>();
    // 300 frames run well past the 2.7 seconds, so a second countdown event would have time to
    // show up in the counts below.
    for (int i = 0; i < 60 * 5; ++i)
        app.Tick(app.FrameStep());
    corvane::PubSubManager::UnregisterListener<UnitsPrepareForRunningEvent>(&OnPrepare);
    corvane::PubSubManager::UnregisterListener<TimerCountDoneEvent>(&OnDone);

    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_EQ(done.size(), 1u);
    // Events can only fire on a frame, so the gap may be off by one frame of 1/60 second.
    EXPECT_NEAR(done[0] - prepared[0], RaceStarter::kCountdownSeconds, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(starter->CountdownDone());
    EXPECT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Game);
}

// A window's frames are not even: the countdown must not lose the rest of a frame at each
// of its numbers, as the menu's countdown does not.
TEST(RaceStarter, CountdownKeepsItsLengthOverUnevenFrames) {
    const std::vector<std::vector<float>> patterns = {
        {1.0f / 60.0f},
        {1.0f / 30.0f},
        {1.0f / 60.0f, 0.0213f, 1.0f / 30.0f, 0.0119f},
        {0.0119f, 0.0213f},
        {0.007f, 0.031f, 0.019f}};
    for (const auto& steps : patterns) {
        SCOPED_TRACE("first step " + std::to_string(steps[0]) + ", " +
                     std::to_string(steps.size()) + " steps");
        engine::App app;
        prepared.clear();
        done.clear();
        corvane::PubSubManager::RegisterListener<UnitsPrepareForRunningEvent>(&OnPrepare);
        corvane::PubSubManager::RegisterListener<TimerCountDoneEvent>(&OnDone);
        engine::CreateNode("Race")->AddComponent<RaceStarter>();
        float lastStep = 0.0f;
        for (std::size_t i = 0; i < 400 && done.empty(); ++i) {
            lastStep = steps[i % steps.size()];
            app.Tick(lastStep);
        }
        corvane::PubSubManager::UnregisterListener<UnitsPrepareForRunningEvent>(&OnPrepare);
        corvane::PubSubManager::UnregisterListener<TimerCountDoneEvent>(&OnDone);
        ASSERT_EQ(prepared.size(), 1u);
        ASSERT_EQ(done.size(), 1u);
        // GO comes on the first frame that has reached 2.7 s.
        EXPECT_GE(done[0] - prepared[0], RaceStarter::kCountdownSeconds - 1e-6);
        EXPECT_LT(done[0] - prepared[0], RaceStarter::kCountdownSeconds + lastStep - 1e-6);
    }
}

// How the player's racer took the start of a headless run of level 3, seed 1.
struct RaceStart {
    int goFrame = -1;
    int driveFrame = -1;  // the first frame that ended with the drive engaged
    float metresInFirstSecond = 0.0f;
    int deaths = -1;
    int place = 0;
};

int frameOfGo = -1;
int frameNow = 0;
void OnGo() {
    frameOfGo = frameNow;
}

// Before each frame, script(frame, app, input) may feed input. The run ends when every racer
// has finished, or after 90 s.
template <class Script>
RaceStart RunLevel3(bool race, Script script) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-race-finger-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    RaceStart out;
    {
        LaunchOptions options;
        options.headless = true;
        options.race = race;
        options.level = 3;
        options.seed = 1;
        engine::AppConfig config;
        config.headless = true;
        config.seed = options.seed;
        config.saveDir = dir;
        engine::App app(config);
        GameManagers::Launch(app, LevelScenes::BuildList(app.Config().assetsDir));
        LevelRun::Begin(app, options);
        frameOfGo = -1;
        corvane::PubSubManager::RegisterListener<TimerCountDoneEvent>(&OnGo);
        auto& in = *app.GetSystem<engine::InputSystem>();
        std::optional<float> zAtGo;
        const auto allFinished = [] {
            const nlohmann::json levels = LevelRun::Levels();
            if (levels.empty() || levels.back().value("racers", nlohmann::json::array()).empty())
                return false;
            for (const auto& r : levels.back()["racers"])
                if (!r.value("finished", false))
                    return false;
            return true;
        };
        for (frameNow = 0; frameNow < 60 * 90 && !app.QuitRequested(); ++frameNow) {
            in.BeginExternal();
            script(frameNow, app, in);
            in.EndExternal();
            app.Tick(app.FrameStep());
            const PlayerController* player = PlayerController::Current();
            if (!player)
                continue;
            const float z = player->GetNode().Position().z;
            if (frameOfGo == frameNow)
                zAtGo = z;
            if (out.driveFrame < 0 && frameOfGo >= 0 && player->IsMovingForward())
                out.driveFrame = frameNow;
            if (zAtGo && frameNow == frameOfGo + 60)
                out.metresInFirstSecond = z - *zAtGo;
            if (!race && frameNow % 30 == 0 && allFinished())
                break;
        }
        out.goFrame = frameOfGo;
        corvane::PubSubManager::UnregisterListener<TimerCountDoneEvent>(&OnGo);
        const nlohmann::json levels = LevelRun::Levels();
        LevelRun::End();
        if (!levels.empty())
            for (const auto& r : levels.back().value("racers", nlohmann::json::array()))
                if (r.value("player", false)) {
                    out.place = r.value("place", 0);
                    out.deaths = r.value("deaths", -1);
                }
    }
    GameManagers::ResetStaticState();
    std::filesystem::remove_all(dir);
    return out;
}

glm::vec2 ScreenCentre() {
    return {engine::Input::ScreenWidth() * 0.5f, engine::Input::ScreenHeight() * 0.5f};
}

// --race, with a finger put down at downFrame and held.
RaceStart RaceWithFingerDownAt(int downFrame) {
    return RunLevel3(true, [downFrame](int frame, engine::App&, engine::InputSystem& in) {
        if (frame == downFrame)
            in.PointerDown(0, ScreenCentre());
    });
}

// Through the menu: START tapped as soon as it takes a press, then a finger held from
// holdAfter frames after the tap.
RaceStart MenuRaceHoldingAfterTheTap(int holdAfter) {
    int tapped = -1;
    glm::vec2 button(0.0f);
    return RunLevel3(false, [&](int frame, engine::App& app, engine::InputSystem& in) {
        if (tapped < 0) {
            const auto timers =
                app.Scenes().ActiveScene().FindComponents<UITimerCountController>(true);
            if (timers.empty() || !timers.front()->CanStartTimerCount() ||
                corvane::GameStateManager::CurrentState() != corvane::GameState::Menu)
                return;
            const auto corners = timers.front()
                                     ->clickButton->GetNode()
                                     .GetComponent<engine::RectTransform>()
                                     ->ScreenCorners();
            button = (corners[0] + corners[2]) * 0.5f;
            in.PointerDown(0, button);
            tapped = frame;
        } else if (frame == tapped + 2) {
            in.PointerUp(0, button);
        } else if (frame == tapped + 2 + holdAfter) {
            in.PointerDown(0, ScreenCentre());
        }
    });
}

// A finger that goes down during the countdown is held into the race: the drive engages on
// the frame after GO, the racer does not fall for it, and when in the countdown the finger
// went down makes no difference. The menu's countdown treats such a finger alike.
TEST(RaceStarter, AFingerDownBeforeGoIsHeldIntoTheRace) {
    const RaceStart menu = MenuRaceHoldingAfterTheTap(10);
    ASSERT_GE(menu.goFrame, 0);
    EXPECT_EQ(menu.driveFrame, menu.goFrame + 1) << "through the menu";
    std::optional<RaceStart> first;
    for (const int downFrame : {50, 100, 150, 190}) {
        SCOPED_TRACE("finger down before frame " + std::to_string(downFrame));
        const RaceStart race = RaceWithFingerDownAt(downFrame);
        ASSERT_GE(race.goFrame, 0);
        ASSERT_LT(downFrame, race.goFrame) << "the finger must go down before GO";
        EXPECT_EQ(race.driveFrame, race.goFrame + 1);
        EXPECT_EQ(race.deaths, 0);
        // The racer's first second after GO, as through the menu; the level's own clock
        // (its vents) is not at the same point, nor the physics step, so only close.
        EXPECT_NEAR(race.metresInFirstSecond, menu.metresInFirstSecond, 0.1f);
        if (!first)
            first = race;
        EXPECT_EQ(race.place, first->place);
        EXPECT_FLOAT_EQ(race.metresInFirstSecond, first->metresInFirstSecond);
    }
}

}  // namespace
}  // namespace velmora
