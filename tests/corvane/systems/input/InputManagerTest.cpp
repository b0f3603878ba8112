#include "corvane/systems/input/InputManager.h"

#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/input/InputManagerBehaviour.h"
#include "engine/input/InputSystem.h"

namespace corvane {
namespace {

using engine::KeyCode;

// 540×960 screen: one screen height is 960 pixels.
constexpr float kH = 960.0f;
const glm::vec2 kStart(270.0f, 480.0f);

class InputManagerTest : public testing::FrameworkTest {
  protected:
    InputManagerTest() { InputManager::Initialize(); }
    engine::InputSystem& In() { return *app->GetSystem<engine::InputSystem>(); }
    double Now() const { return app->SimulatedSeconds(); }
};

TEST_F(InputManagerTest, BehaviourLivesUnderTheManagersHolder) {
    engine::Node* holder = CorvaneCore::BehavioursHolder();
    ASSERT_NE(holder, nullptr);
    engine::Node* node = holder->FindChild("Input Manager Behaviour");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<InputManagerBehaviour>(), InputManager::Behaviour());
}

struct DragCase {
    glm::vec2 screenHeights;  // finger offset from where it went down
    glm::vec2 expected;
};

class JoystickDragTest : public InputManagerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, ScriptedDragGivesOffsetInScreenHeightsTimesThreeClampedToPointSix) {
    const DragCase c = GetParam();
    // Both axes are measured in screen heights, so -0.05 is 48 pixels to the left and gives -0.05
    // * 3 = -0.15. The limit then applies: 0.5 along x ends at 0.6 instead of 1.5.
    In().Script().Press(0.1, kStart).DragTo(0.1, 0.3, kStart + c.screenHeights * kH).Release(1.0);
    Frames(30);  // to t = 0.5, the finger resting at the end of the drag
    const glm::vec2 j = InputManager::GetJoystickInput();
    EXPECT_NEAR(j.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(j.y, c.expected.y, 1e-4f);
    EXPECT_TRUE(InputManager::IsTouching());
    // 70 frames in all, about t = 1.17, which is past the release.
    Frames(40);  // released at t = 1.0
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    EXPECT_FALSE(InputManager::IsTouching());
}

INSTANTIATE_TEST_SUITE_P(Offsets, JoystickDragTest,
                         ::testing::Values(DragCase{{0.1f, 0.0f}, {0.3f, 0.0f}},
                                           DragCase{{0.5f, 0.0f}, {0.6f, 0.0f}},
                                           DragCase{{0.2f, 0.0f}, {0.6f, 0.0f}},
                                           DragCase{{-0.05f, 0.0f}, {-0.15f, 0.0f}},
                                           DragCase{{0.0f, 0.1f}, {0.0f, 0.3f}},
                                           // length 0.25 is scaled back to 0.2 along the drag
                                           DragCase{{0.15f, 0.2f}, {0.36f, 0.48f}}));

TEST_F(InputManagerTest, FirstFrameOfATouchGivesZeroThenTheValueFollowsTheFinger) {
    In().PointerDown(0, kStart + glm::vec2(0.1f * kH, 0.0f));  // wherever it lands is the start
    Frames(1);
    EXPECT_TRUE(InputManager::IsTouching());
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    Frames(1);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    // The touch began 0.1 of a height right of kStart, so moving to 0.2 is a drag of 0.1 and gives
    // 0.3. Going back to kStart is then a drag of -0.1.
    In().PointerMove(0, kStart + glm::vec2(0.2f * kH, 0.0f));
    Frames(1);
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.3f, 1e-4f);
    In().PointerMove(0, kStart);
    Frames(1);
    EXPECT_NEAR(InputManager::GetJoystickInput().x, -0.3f, 1e-4f);
}

TEST_F(InputManagerTest, SecondFingerNeverTakesOverWhileTheFirstIsDown) {
    In().PointerDown(0, kStart);
    Frames(1);
    In().PointerDown(1, {500.0f, 100.0f});
    Frames(1);
    // A move this long would reach the limit if the second finger had any say.
    In().PointerMove(1, {100.0f, 900.0f});
    Frames(3);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    In().PointerMove(0, kStart + glm::vec2(0.1f * kH, 0.0f));
    Frames(1);
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.3f, 1e-4f);

    // Once the first finger is lifted the joystick is free; the finger still down takes
    // it from where it is now, so it starts at zero.
    In().PointerUp(0);
    Frames(1);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    Frames(1);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    // 48 pixels from where this finger stood when it took over, not from where it first touched,
    // hence 0.05 * 3 = 0.15.
    In().PointerMove(1, glm::vec2(100.0f, 900.0f) + glm::vec2(0.05f * kH, 0.0f));
    Frames(1);
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.15f, 1e-4f);
}

TEST_F(InputManagerTest, TouchingAgainSetsANewStartPoint) {
    In().Script()
        .Press(0.05, kStart)
        .DragTo(0.05, 0.2, kStart + glm::vec2(0.1f * kH, 0.0f))
        .Release(0.3)
        .Press(0.4, kStart + glm::vec2(0.1f * kH, 0.0f))
        .DragTo(0.45, 0.5, kStart + glm::vec2(0.15f * kH, 0.0f));
    EXPECT_FALSE(InputManager::HasJoystickFinger());
    Frames(15);  // t = 0.25
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.3f, 1e-4f);
    EXPECT_TRUE(InputManager::HasJoystickFinger());
    EXPECT_EQ(InputManager::JoystickAnchor(), kStart) << "the anchor stays where it went down";
    Frames(6);  // t = 0.35, lifted
    EXPECT_FALSE(InputManager::HasJoystickFinger());
    Frames(15);  // t = 0.6
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.15f, 1e-4f);
    EXPECT_TRUE(InputManager::HasJoystickFinger());
    EXPECT_EQ(InputManager::JoystickAnchor(), kStart + glm::vec2(0.1f * kH, 0.0f));
}

TEST_F(InputManagerTest, SceneUnloadReleasesTheJoystick) {
    app->Scenes().SetBuildList({{"A", nullptr}, {"B", nullptr}});
    app->Scenes().LoadSceneImmediate(0);
    In().PointerDown(0, kStart);
    Frames(1);
    In().PointerMove(0, kStart + glm::vec2(0.1f * kH, 0.0f));
    Frames(1);
    ASSERT_NEAR(InputManager::GetJoystickInput().x, 0.3f, 1e-4f);
    app->Scenes().LoadSceneImmediate(1);
    // Read with no frame in between, so the zero comes from the scene change itself and not from a
    // later update.
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
    // The finger still down owns it afresh from where it is.
    Frames(2);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0.0f));
}

TEST_F(InputManagerTest, KeyDownActionRunsOncePerPressInTheFrameTheKeyGoesDown) {
    // Static because the actions are plain function pointers, which the unary plus makes from
    // lambdas without captures. The counts are zeroed separately so that a repeated run in the
    // same process starts afresh.
    static int downs = 0, holds = 0, ups = 0;
    downs = holds = ups = 0;
    InputManager::Subscribe(
        KeyEventType::KeyDown, KeyCode::Space, +[] { ++downs; });
    InputManager::Subscribe(
        KeyEventType::KeyHold, KeyCode::Space, +[] { ++holds; });
    InputManager::Subscribe(
        KeyEventType::KeyUp, KeyCode::Space, +[] { ++ups; });

    In().KeyDown(KeyCode::Space);
    Frames(1);
    EXPECT_EQ(downs, 1);
    Frames(9);
    EXPECT_EQ(downs, 1);
    // Ten frames give ten holds: the frame in which the key goes down counts as a hold too, while
    // the release frame below adds none.
    EXPECT_EQ(holds, 10);
    EXPECT_EQ(ups, 0);
    In().KeyUp(KeyCode::Space);
    Frames(3);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(holds, 10);

    // A tap inside one frame still counts once: down now, up in the next frame.
    In().KeyDown(KeyCode::Space);
    In().KeyUp(KeyCode::Space);
    Frames(1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
    Frames(1);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 2);
}

// Counts its calls, and lets one action remove the other while the frame's actions are being run.
struct Listener {
    int a = 0, b = 0;
    void A() {
        ++a;
        // Removing B from inside A's run does not stop B this frame: due actions were
        // collected before any ran.
        InputManager::Unsubscribe(KeyEventType::KeyDown, KeyCode::B, this, &Listener::B);
    }
    void B() { ++b; }
};

TEST_F(InputManagerTest, ActionsDueInAFrameAreCollectedBeforeAnyRuns) {
    Listener l;
    InputManager::Subscribe(KeyEventType::KeyDown, KeyCode::A, &l, &Listener::A);
    InputManager::Subscribe(KeyEventType::KeyDown, KeyCode::B, &l, &Listener::B);
    In().KeyDown(KeyCode::A);
    In().KeyDown(KeyCode::B);
    Frames(1);
    EXPECT_EQ(l.a, 1);
    EXPECT_EQ(l.b, 1);
    // The removal did take effect, though B had still run in this frame.
    EXPECT_FALSE(InputManager::HasSubscribers(KeyEventType::KeyDown, KeyCode::B));
    // The subscription was made with the address of l, so it is removed before l goes out of
    // scope.
    InputManager::Unsubscribe(KeyEventType::KeyDown, KeyCode::A, &l, &Listener::A);
}

TEST_F(InputManagerTest, SimulatedKeyPressRunsTheActionAndUnsubscribeRemovesIt) {
    static int runs = 0;
    runs = 0;
    // Kept in a variable so that Subscribe and Unsubscribe are given the same pointer.
    auto action = +[] { ++runs; };
    InputManager::Subscribe(KeyEventType::KeyUp, KeyCode::F1, action);
    // Runs the action inside the call, with no frame needed. The event kind must match as well as
    // the key.
    InputManager::SimulateKeyPress(KeyEventType::KeyUp, KeyCode::F1);
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, KeyCode::F1);  // nothing there
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(InputManager::Unsubscribe(KeyEventType::KeyUp, KeyCode::F1, action));
    EXPECT_FALSE(InputManager::HasSubscribers(KeyEventType::KeyUp, KeyCode::F1));
    InputManager::SimulateKeyPress(KeyEventType::KeyUp, KeyCode::F1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace corvane
