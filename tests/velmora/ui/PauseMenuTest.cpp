// The desktop's Esc key on a real level scene, headless: the quit question on the menu,
// the pause panel in a race that freezes everything and gives it back, and its switches.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/pause/PauseMenuController.h"

namespace velmora {
namespace {

using corvane::GameState;
using corvane::GameStateManager;

// Boots the whole game for each test with its own temporary save directory. Tests drive it with
// simulated frames and key presses, and look up controllers in the active scene.
class PauseMenuTest : public ::testing::Test {
  protected:
    PauseMenuTest() {
        // mkdtemp overwrites the X characters in place with a unique suffix, so it needs a
        // writable string and not a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-pause-XXXXXX").string();
        saveDir = mkdtemp(pattern.data());
        Launch();
    }
    ~PauseMenuTest() override {
        // The app goes first, while the static state and save directory it may use still exist.
        // Only then are the statics cleared and the directory deleted.
        app.reset();
        GameManagers::ResetStaticState();
        std::filesystem::remove_all(saveDir);
    }
    // Also serves as a restart in the middle of a test. The old app and the static state are
    // dropped but saveDir stays, so a setting that survives a second call must have come from
    // disk. Pointers into the earlier scene are invalid afterwards.
    void Launch() {
        app.reset();
        GameManagers::ResetStaticState();
        engine::AppConfig config;
        config.headless = true;
        config.saveDir = saveDir;
        app = std::make_unique<engine::App>(config);
        GameManagers::Launch(*app, LevelScenes::BuildList(app->Config().assetsDir));
        ReachMenu();
    }
    void ReachMenu() {
        // The 600 frames are a limit, so a load that hangs can't block the run. Running out is not
        // reported here; a test that depends on the menu has to check the state itself.
        for (int i = 0; i < 600 && GameStateManager::CurrentState() != GameState::Menu; ++i)
            Frame();
        Seconds(0.5);  // the menu's buttons done with their show animation
    }
    void Frame() { app->Tick(app->FrameStep()); }
    // Counts 60 frames to the second and drops any fraction, so 0.5 gives 30 ticks. It counts
    // ticks and not game time: during a pause the ticks still happen while the clocks stand still.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0); ++i)
            Frame();
    }
    // Press and release each get a frame of their own, so the next call is seen as a new press and
    // not as a key still held.
    void Escape() {
        auto* input = app->GetSystem<engine::InputSystem>();
        input->KeyDown(engine::KeyCode::Escape);
        Frame();
        input->KeyUp(engine::KeyCode::Escape);
        Frame();
    }
    template <class T>
    T* Find() {
        auto found = app->Scenes().ActiveScene().FindComponents<T>(true);
        return found.empty() ? nullptr : found.front();
    }
    PauseMenuController* Pause() { return Find<PauseMenuController>(); }
    // A failed ASSERT leaves only this helper and not the calling test, which carries on with the
    // failure recorded.
    void StartRace() {
        auto* timer = Find<UITimerCountController>();
        ASSERT_TRUE(timer && timer->CanStartTimerCount());
        timer->clickButton.Get()->Click();
        ASSERT_EQ(GameStateManager::CurrentState(), GameState::Game);
    }

    std::string saveDir;
    std::unique_ptr<engine::App> app;
};

TEST_F(PauseMenuTest, EscOnTheMenuAsksBeforeQuittingAndEscAgainStays) {
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    PauseMenuController* pause = Pause();
    ASSERT_TRUE(pause);
    EXPECT_FALSE(pause->quitPanel->ActiveSelf());
    Escape();
    EXPECT_TRUE(pause->IsAskingToQuit());
    EXPECT_TRUE(pause->quitPanel->ActiveSelf());
    EXPECT_FALSE(pause->IsPaused()) << "the menu is not frozen, only asked";
    EXPECT_FALSE(app->QuitRequested());
    Escape();
    EXPECT_FALSE(pause->IsAskingToQuit());
    EXPECT_FALSE(pause->quitPanel->ActiveSelf());
    EXPECT_FALSE(app->QuitRequested());

    // The second press closed the question, so this third one opens it again and the confirm
    // button can be tried.
    Escape();
    pause->confirmQuitButton->Click();
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(PauseMenuTest, EscInTheRaceFreezesGameAndRealTimeAndEscGivesItBack) {
    StartRace();
    Seconds(1.0);  // inside the 3-2-1
    PauseMenuController* pause = Pause();
    ASSERT_TRUE(pause);
    Escape();
    ASSERT_TRUE(pause->IsPaused());
    EXPECT_TRUE(app->Paused());
    EXPECT_TRUE(pause->pausePanel->ActiveSelf());
    // Both clocks are read after the pause has begun, which is why they can be compared for exact
    // equality later.
    const double gameTime = engine::Time::TimeSinceStart();
    const double realTime = engine::Time::UnscaledTime();
    auto* timer = Find<UITimerCountController>();
    const int count = timer->CurrentSec();
    // If the countdown had already run out, its holding still would prove nothing.
    ASSERT_GT(count, 0);
    Seconds(5.0);  // longer than the countdown
    EXPECT_EQ(engine::Time::TimeSinceStart(), gameTime);
    EXPECT_EQ(engine::Time::UnscaledTime(), realTime);
    EXPECT_EQ(timer->CurrentSec(), count) << "the countdown holds";

    Escape();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(app->Paused());
    EXPECT_FALSE(pause->pausePanel->ActiveSelf());
    Seconds(3.0);
    // Three seconds are 180 frames; the 0.1 of slack covers rounding in the summed frame steps.
    EXPECT_GT(engine::Time::TimeSinceStart(), gameTime + 2.9);
    EXPECT_LE(timer->CurrentSec(), 0) << "and runs on after the resume";
}

// A phone or a browser tab going to the background mid-race: the race must not run on
// unseen, and coming back shows the panel instead of a race already lost.
TEST_F(PauseMenuTest, GoingToTheBackgroundInARacePausesAndComingBackKeepsThePanel) {
    app->applicationPause.Invoke(true);
    EXPECT_FALSE(Pause()->IsPaused()) << "nothing to freeze on the menu";
    app->applicationPause.Invoke(false);

    StartRace();
    Seconds(4.0);
    PauseMenuController* pause = Pause();
    ASSERT_TRUE(pause);
    app->applicationPause.Invoke(true);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(app->Paused());
    const double gameTime = engine::Time::TimeSinceStart();
    app->applicationPause.Invoke(false);
    Seconds(1.0);
    EXPECT_TRUE(pause->IsPaused()) << "back from the background, the panel waits";
    EXPECT_TRUE(pause->pausePanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeSinceStart(), gameTime);
    pause->resumeButton->Click();
    Seconds(1.0);
    EXPECT_GT(engine::Time::TimeSinceStart(), gameTime + 0.9);
}

TEST_F(PauseMenuTest, SwitchesOnThePanelAreSavedAndReadBackAtTheNextStart) {
    StartRace();
    Escape();
    PauseMenuController* pause = Pause();
    ASSERT_TRUE(pause && pause->IsPaused());
    // The starting values are read and not assumed, so the test holds for either default. If sound
    // was muted, one click must give "SOUND: ON", and after the restart it must still read so.
    const bool wasMuted = corvane::AudioManager::IsMuted();
    const bool couldVibrate = corvane::VibrationManager::CanVibrate();
    pause->soundButton->Click();
    pause->vibrationButton->Click();
    EXPECT_EQ(corvane::AudioManager::IsMuted(), !wasMuted);
    EXPECT_EQ(pause->soundText->text, wasMuted ? "SOUND: ON" : "SOUND: OFF");
    EXPECT_EQ(pause->vibrationText->text, couldVibrate ? "VIBRATION: OFF" : "VIBRATION: ON");

    Launch();
    EXPECT_EQ(corvane::AudioManager::IsMuted(), !wasMuted);
    EXPECT_EQ(corvane::VibrationManager::CanVibrate(), !couldVibrate);
    // The controller is looked up again because the earlier pointer belonged to the app that
    // Launch destroyed.
    ASSERT_TRUE(Pause());
    EXPECT_EQ(Pause()->soundText->text, wasMuted ? "SOUND: ON" : "SOUND: OFF");
}

TEST_F(PauseMenuTest, RestartFromThePanelReloadsTheLevelUnfrozen) {
    StartRace();
    // Long enough to get past the countdown, so this pause falls in the running race and not in
    // the 3-2-1.
    Seconds(4.0);
    Escape();
    ASSERT_TRUE(Pause()->IsPaused());
    Pause()->restartButton->Click();
    // Checked before any further tick: the click itself must lift the freeze, or the reloaded
    // level would start with its clocks stopped.
    EXPECT_FALSE(app->Paused());
    ReachMenu();
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    ASSERT_TRUE(Pause());
    EXPECT_FALSE(Pause()->IsPaused());
    EXPECT_FALSE(Pause()->pausePanel->ActiveSelf());
}

TEST_F(PauseMenuTest, QuitFromThePanelEndsTheRun) {
    StartRace();
    Escape();
    // Unlike Esc on the menu, this button requests the quit on its own click, with no second
    // question.
    Pause()->quitButton->Click();
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace velmora
