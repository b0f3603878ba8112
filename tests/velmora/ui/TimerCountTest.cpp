/*
 * Presses the main menu's start button on simulated time and checks the countdown that follows:
 * the numbers shown, the events sent and the scales the widgets end at. The fixture builds a real
 * menu screen on the canvas it inherits and hangs three recorders on the event bus. Each test
 * notes the time of its press, runs frames to an offset from it and compares the recorded times
 * and counts. Presses count only after the button has grown in, so the tests first run 0.6 s.
 */
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "velmora/events/GameLevelStartEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/prefabs/MainMenuScreenPrefab.h"
#include "velmora/ui/UiFixture.h"
#include "velmora/ui/countdown/UITimerCountController.h"

namespace velmora::test {
namespace {

using corvane::GameState;
using corvane::GameStateManager;

// The canvas and app come from the base class, so both exist when these members are built. The
// recorders are destroyed before the base destructor resets the app.
class TimerCountTest : public UiFixture {
  protected:
    TimerCountTest()
        : menu(MainMenuScreenPrefab::Build(*canvas)), started(*app), prepared(*app), done(*app) {
        GameStateManager::SetCurrentState(GameState::Menu);
    }
    // A press as the player gives it; returns its time.
    double Press() {
        // No frame runs between the click and the time read, so events sent directly from the
        // click carry exactly the returned time. The exact comparisons of the start times depend
        // on this.
        menu.startButton->Click();
        return Now();
    }

    MainMenuScreen menu;
    Published<GameLevelStartEvent> started;
    Published<UnitsPrepareForRunningEvent> prepared;
    Published<TimerCountDoneEvent> done;
};

TEST_F(TimerCountTest, AcceptedPressCountsThreeTwoOneAndEndsOnce2Point7SecondsLater) {
    UITimerCountController& timer = *menu.timerCountController;
    EXPECT_EQ(timer.timerText->GetText(), "3");
    EXPECT_FLOAT_EQ(menu.startButton->GetNode().LocalScale().x, 0.0f) << "grows in";
    Run(0.6);
    EXPECT_FLOAT_EQ(menu.startButton->GetNode().LocalScale().x, 1.0f);
    ASSERT_TRUE(timer.CanStartTimerCount());

    const double pressed = Press();
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
    ASSERT_EQ(started.Count(), 1u);
    ASSERT_EQ(prepared.Count(), 1u);
    EXPECT_DOUBLE_EQ(started.times[0], pressed);
    EXPECT_DOUBLE_EQ(prepared.times[0], pressed);

    struct Shown {
        double at;
        const char* number;
    };
    // The samples bracket the changes: "3" still shows at 0.85 and "2" at 1.0, so the first change
    // lies between them. An even split of the 2.7 s gives 0.9 s per number.
    for (const Shown s :
         {Shown{0.1, "3"}, Shown{0.85, "3"}, Shown{1.0, "2"}, Shown{1.9, "1"}, Shown{2.6, "1"}}) {
        RunTo(pressed + s.at);
        EXPECT_EQ(timer.timerText->GetText(), s.number) << "at " << s.at << " s";
    }
    // Runs far past the end at 2.7 s, so a second done event would also be counted.
    RunTo(pressed + 6.0);
    ASSERT_EQ(done.Count(), 1u);
    // The event can only go out on a frame, so it may lie up to one frame of 1/60 s from the exact
    // 2.7 s.
    EXPECT_NEAR(done.times[0] - pressed, 2.7, 1.0 / 60.0 + 1e-6);
    EXPECT_FLOAT_EQ(menu.startButton->GetNode().LocalScale().x, 0.0f) << "the button shrinks away";
    EXPECT_FLOAT_EQ(timer.timerCountTransform->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(timer.startTextTransform->LocalScale().x, 0.0f) << "GO! came and went";
    EXPECT_FLOAT_EQ(timer.startText->Alpha(), 0.0f);
    EXPECT_EQ(started.Count(), 1u);
}

TEST_F(TimerCountTest, StartCaptionShowsRightAfterTheCount) {
    Run(0.6);
    const double pressed = Press();
    // 3.1 s after the press the caption stands at full size. The test above shows that it is gone
    // again by 6.0 s.
    RunTo(pressed + 2.7 + 0.4);
    EXPECT_FLOAT_EQ(menu.timerCountController->startTextTransform->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(menu.timerCountController->startText->Alpha(), 1.0f);
}

TEST_F(TimerCountTest, PressesThatAreNotAllowedAreIgnored) {
    struct Case {
        const char* what;
        double pressAt;
        bool shopOpen;
    };
    // The fixture has already built a screen for the first case; only later cases need to replace
    // it.
    bool first = true;
    for (const Case c : {Case{"before the button has grown in", 0.3, false},
                         Case{"while the shop is open", 0.6, true}}) {
        SCOPED_TRACE(c.what);
        if (!first) {
            // A fresh screen and fresh flags.
            engine::SceneManager::Get().Destroy(menu.root);
            Frames(1);
            PlayLevelState::ResetData();
            GameStateManager::SetCurrentState(GameState::Menu);
            // Count() reads only the times, so clearing them is enough to count from zero; the
            // payloads keep their old entries.
            started.times.clear();
            prepared.times.clear();
            done.times.clear();
            menu = MainMenuScreenPrefab::Build(*canvas);
        }
        first = false;
        // The clock runs on across both cases, so the press time is taken from the moment this
        // screen was there.
        const double created = Now();
        if (c.shopOpen)
            PlayLevelState::ShopIsOpen();
        RunTo(created + c.pressAt);
        Press();
        // Longer than the 2.7 s count, so a press that was wrongly accepted would have reached its
        // done event by now.
        Run(3.5);
        EXPECT_EQ(started.Count(), 0u);
        EXPECT_EQ(prepared.Count(), 0u);
        EXPECT_EQ(done.Count(), 0u);
        EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
        EXPECT_EQ(menu.timerCountController->timerText->GetText(), "3");

        // Allowed again, the next press starts the count.
        PlayLevelState::ShopIsClose();
        // The screen is now at least 3.8 s old (0.3 + 3.5), so the button has grown in. This tail
        // is shared, so the first case also closes a shop it never opened.
        const double pressed = Press();
        RunTo(pressed + 3.0);
        EXPECT_EQ(started.Count(), 1u);
        EXPECT_EQ(done.Count(), 1u);
    }
}

// Both extra presses fall inside the 2.7 s count. If the one at 2.0 s restarted it, the end would
// move to 4.7 s, which the run to 6.0 s still covers; the time check and the counts of one would
// then fail.
TEST_F(TimerCountTest, SecondPressDuringTheCountIsIgnored) {
    Run(0.6);
    const double pressed = Press();
    RunTo(pressed + 1.0);
    Press();
    RunTo(pressed + 2.0);
    Press();
    RunTo(pressed + 6.0);
    EXPECT_EQ(started.Count(), 1u);
    EXPECT_EQ(prepared.Count(), 1u);
    ASSERT_EQ(done.Count(), 1u);
    EXPECT_NEAR(done.times[0] - pressed, 2.7, 1.0 / 60.0 + 1e-6);
}

}  // namespace
}  // namespace velmora::test
