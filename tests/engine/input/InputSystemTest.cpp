/*
 * Feeds pointer and key events, or a timed script of them, into the input system and reads the
 * outcome through the static Input calls. Events are collected between frames and become visible
 * on the next tick, where a touch shows a single phase. A test therefore sends its events first,
 * ticks, and then reads. The last test has no App and checks the values read when no input system
 * exists.
 */
#include "engine/input/InputSystem.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

class InputSystemTest : public ::testing::Test {
  protected:
    InputSystem& In() { return *app.GetSystem<InputSystem>(); }
    void Frame() { app.Tick(app.FrameStep()); }
    // The phases come in the order of the touch list, so one comparison checks the number of
    // touches, their order and their state.
    std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::Touches())
            out.push_back(t.phase);
        return out;
    }
    App app;
};

using P = TouchPhase;

TEST_F(InputSystemTest, AFingerGoesThroughBeganStationaryMovedEndedAndLeaves) {
    In().PointerDown(0, {10, 20});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
    In().PointerMove(0, {15, 20});
    // Two moves before one tick merge: the last position wins and the delta spans the whole frame,
    // from (10, 20) to (30, 25), which is (20, 5).
    In().PointerMove(0, {30, 25});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(30, 25));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 5));
    // Without a position the finger lifts where it last was.
    In().PointerUp(0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(30, 25));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputSystemTest, ATapInsideOneFrameShowsBeganThenEnded) {
    In().PointerDown(3, {5, 5});
    // The lift arrives before the press has been shown. It is held back for a frame, so code that
    // polls once a frame still sees the touch begin.
    In().PointerUp(3, {5, 5});
    Frame();
    EXPECT_EQ(Phases(), std::vector<P>{P::Began});
    // The index counts the touches present, while fingerId keeps the number given to PointerDown.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    EXPECT_EQ(Phases(), std::vector<P>{P::Ended});
    Frame();
    EXPECT_TRUE(Phases().empty());
}

TEST_F(InputSystemTest, FingersAreIndependentAndCancelEndsATouch) {
    In().PointerDown(0, {1, 1});
    Frame();
    In().PointerDown(1, {2, 2});
    In().PointerMove(0, {3, 3});
    Frame();
    EXPECT_EQ(Phases(), (std::vector<P>{P::Moved, P::Began}));
    // Touches cut off this way read as Canceled, not Ended, so they can be told from a real lift.
    In().ReleaseAll();
    Frame();
    EXPECT_EQ(Phases(), (std::vector<P>{P::Canceled, P::Canceled}));
    // Moves and lifts of fingers that are not down are ignored.
    In().PointerMove(7, {1, 1});
    In().PointerUp(8, {1, 1});
    Frame();
    EXPECT_TRUE(Phases().empty());
}

TEST_F(InputSystemTest, KeysAreDownOnceHeldThenUpOnce) {
    In().KeyDown(KeyCode::Space);
    // Without this rule the repeated events of a held key would read as fresh presses.
    In().KeyDown(KeyCode::Space);  // a repeat while held is no new press
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    In().KeyUp(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputSystemTest, ScriptPlaysPressDragAndReleaseOnTheClock) {
    // t = 1/60 per frame; the drag runs from 0.1 s to 0.2 s.
    In().Script()
        .Press(0.1, {100, 100})
        .DragTo(0.1, 0.2, {200, 100})
        .Release(0.3)
        .KeyPress(0.05, KeyCode::Return);
    std::vector<float> xs;
    bool sawKey = false;
    EXPECT_FALSE(In().Script().Finished());
    // 25 frames last about 0.42 s, enough to pass the release at 0.3 s.
    for (int i = 0; i < 25; ++i) {
        Frame();
        sawKey = sawKey || Input::GetKeyDown(KeyCode::Return);
        // Samples are taken only while the finger is down, so xs[0] belongs to the press at 0.1 s
        // and xs[3] to three frames later, 0.1 + 3/60 = 0.15 s.
        if (Input::TouchCount() == 1)
            xs.push_back(Input::GetTouch(0).position.x);
    }
    EXPECT_TRUE(sawKey);
    ASSERT_GE(xs.size(), 8u);
    EXPECT_NEAR(xs.front(), 100.0f, 1e-3f);
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_NEAR(xs.back(), 200.0f, 1e-3f);
    EXPECT_NEAR(xs[3], 150.0f, 0.01f);  // t = 0.15: half way
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(In().Script().Finished());
}

TEST_F(InputSystemTest, AScriptFedWhileItPlaysStillStartsDragsFromEachFingersLastPlace) {
    // Finger 1 is put down once; finger 0 then moves every frame, as an autoplayer's does,
    // so that the played actions are dropped many times over.
    In().Script().Press(0.0, {50, 50}, 1).Press(0.0, {0, 300}, 0);
    const double step = app.FrameStep();
    int frame = 0;
    for (; frame < 600; ++frame) {
        // Each move is due at the end of the tick that follows, so the script never runs dry. The
        // last one leaves finger 0 at x = 599.
        In().Script().MoveTo((frame + 1) * step, {static_cast<float>(frame), 300}, 0);
        Frame();
    }
    const double now = frame * step;
    In().Script()
        .DragTo(now, now + 10 * step, {150, 50}, 1)
        .DragTo(now, now + 10 * step, {0, 300}, 0);
    // Two of the drag's ten frames bring finger 1 about a fifth of the way from 50 to 150, near
    // 70, and finger 0 from 599 to about 480. A drag begun from the other finger's place would
    // miss the bounds below.
    Frame();
    Frame();
    // Indexed by finger id, which works because only fingers 0 and 1 are in use.
    std::vector<glm::vec2> at(2);
    for (const Touch& t : Input::Touches())
        at[static_cast<std::size_t>(t.fingerId)] = t.position;
    // Each drag has gone a little way from where its own finger last was.
    EXPECT_GT(at[1].x, 50.0f);
    EXPECT_LT(at[1].x, 80.0f);
    EXPECT_NEAR(at[1].y, 50.0f, 1e-3f);
    EXPECT_LT(at[0].x, 599.0f);
    EXPECT_GT(at[0].x, 400.0f);
}

TEST_F(InputSystemTest, NormalizedScriptPositionsFollowTheScreenSize) {
    In().SetScreenSize(1080, 1920);
    // The fractions are scaled by the screen size: 0.25 * 1080 = 270 and 0.75 * 1920 = 1440.
    In().Script().Press(0.0, ScriptedInput::Normalized(0.25f, 0.75f));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 1440));
    EXPECT_EQ(Input::ScreenWidth(), 1080);
    EXPECT_EQ(Input::ScreenHeight(), 1920);
}

// A plain TEST, so no fixture creates an App; the static calls have to answer with defaults
// instead of reaching for a system.
TEST(InputWithoutSystem, ReadsAsNothingPressedOnADefaultScreen) {
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::ScreenWidth(), 540);
    EXPECT_EQ(Input::ScreenHeight(), 960);
}

}  // namespace
}  // namespace engine
