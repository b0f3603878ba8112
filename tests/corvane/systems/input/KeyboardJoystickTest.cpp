/*
 * Checks that keys can work the joystick in place of a finger: the left and right arrows or A and
 * D lean it sideways, and Space or Up counts as touching. Held keys move the value by a fixed step
 * each frame up to 0.6, and it returns to zero at the same rate after release. A finger on the
 * screen overrides the keys, a time scale of zero stops the movement, and ResetFields centres it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/input/InputManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace corvane {
namespace {

using engine::KeyCode;

class KeyboardJoystickTest : public testing::FrameworkTest {
  protected:
    KeyboardJoystickTest() { InputManager::Initialize(); }
    engine::InputSystem& In() { return *app->GetSystem<engine::InputSystem>(); }
    float X() const { return InputManager::GetJoystickInput().x; }
};

// At 60 frames a second the keys move the joystick by 0.05 a frame.
struct SteerCase {
    const char* name;
    std::vector<KeyCode> held;
    int frames;
    float expected;
};

class KeyboardSteerTest : public KeyboardJoystickTest,
                          public ::testing::WithParamInterface<SteerCase> {};

TEST_P(KeyboardSteerTest, HeldKeysLeanTheJoystickAtAFixedRateUpToFullLock) {
    const SteerCase& c = GetParam();
    for (KeyCode k : c.held)
        In().KeyDown(k);
    // Six frames give 6 * 0.05 = 0.3. Full lock is reached after 12, so 60 frames give 0.6 and not
    // 3.0.
    Frames(c.frames);
    EXPECT_NEAR(X(), c.expected, 1e-4f) << c.name;
    EXPECT_EQ(InputManager::GetJoystickInput().y, 0.0f);
}

// GoogleTest wants test names of letters, digits and underscores, and the case names hold spaces
// and commas, so the index is used and the name goes into the failure message.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardSteerTest,
    ::testing::Values(SteerCase{"right arrow, 0.1 s", {KeyCode::RightArrow}, 6, 0.3f},
                      SteerCase{"D, 0.1 s", {KeyCode::D}, 6, 0.3f},
                      SteerCase{"left arrow, 0.1 s", {KeyCode::LeftArrow}, 6, -0.3f},
                      SteerCase{"A, 0.1 s", {KeyCode::A}, 6, -0.3f},
                      SteerCase{
                          "right for a second stops at full lock", {KeyCode::RightArrow}, 60, 0.6f},
                      SteerCase{"left for a second", {KeyCode::A}, 60, -0.6f},
                      SteerCase{"both ways cancel", {KeyCode::LeftArrow, KeyCode::D}, 20, 0.0f},
                      SteerCase{"a drive key does not steer", {KeyCode::Space}, 20, 0.0f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(KeyboardJoystickTest, LettingGoEasesBackToCentreAndTheOtherWayCrossesIt) {
    In().KeyDown(KeyCode::RightArrow);
    Frames(30);
    ASSERT_NEAR(X(), 0.6f, 1e-4f);
    In().KeyUp(KeyCode::RightArrow);
    // 0.6 - 4 * 0.05 = 0.4. The eight frames still needed to reach centre fit well inside the 20
    // that follow.
    Frames(4);
    EXPECT_NEAR(X(), 0.4f, 1e-4f) << "back towards centre, not at once";
    Frames(20);
    EXPECT_NEAR(X(), 0.0f, 1e-6f) << "and it rests at centre";
    In().KeyDown(KeyCode::A);
    Frames(3);
    In().KeyUp(KeyCode::A);
    In().KeyDown(KeyCode::D);
    // A has leaned it to -0.15; six frames the other way add 0.3 and end at 0.15.
    Frames(6);
    EXPECT_NEAR(X(), 0.15f, 1e-4f);
}

TEST_F(KeyboardJoystickTest, SpaceOrUpHoldsTheDriveLikeAFinger) {
    for (KeyCode k : {KeyCode::Space, KeyCode::UpArrow}) {
        // On the second pass this also shows that the first key left nothing held.
        EXPECT_FALSE(InputManager::IsTouching());
        In().KeyDown(k);
        Frames(1);
        EXPECT_TRUE(InputManager::IsTouching());
        Frames(10);
        EXPECT_TRUE(InputManager::IsTouching()) << "held, not only pressed";
        In().KeyUp(k);
        Frames(1);
        EXPECT_FALSE(InputManager::IsTouching());
    }
}

TEST_F(KeyboardJoystickTest, AFingerOnTheScreenTakesPrecedenceOverTheKeys) {
    In().KeyDown(KeyCode::LeftArrow);
    Frames(30);
    ASSERT_NEAR(X(), -0.6f, 1e-4f);
    In().PointerDown(0, {270.0f, 480.0f});
    Frames(1);
    EXPECT_EQ(X(), 0.0f) << "the finger's first frame, as without keys";
    In().PointerMove(0, {270.0f + 0.1f * 960.0f, 480.0f});
    Frames(1);
    EXPECT_NEAR(X(), 0.3f, 1e-4f);
    In().PointerUp(0);
    // Two frames starting from zero would reach just -0.1, so the keyboard's lean has to outlast
    // the touch instead of building up again.
    Frames(2);
    EXPECT_NEAR(X(), -0.6f, 1e-4f) << "the keys hold it again once the finger is gone";
}

TEST_F(KeyboardJoystickTest, AFrozenGameDoesNotSteerAndAnUnloadCentres) {
    engine::Time::SetTimeScale(0.0f);
    In().KeyDown(KeyCode::RightArrow);
    Frames(10);
    EXPECT_EQ(X(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    Frames(10);
    // Ten frames' worth: had the ten frozen frames counted too, the value would already be at the
    // 0.6 limit.
    ASSERT_NEAR(X(), 0.5f, 1e-4f);
    // The key is still held, and no frame runs before the checks, so they see the reset itself.
    InputManager::ResetFields();
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(InputManager::KeyboardSteer(), 0.0f);
}

}  // namespace
}  // namespace corvane
