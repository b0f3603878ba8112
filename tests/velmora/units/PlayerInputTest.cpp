/*
 * Feeds scripted keys and touches through the input system and checks what the player's drive and
 * steering make of them. Events are stamped with unscaled time, often ahead of the present, and
 * take effect as the fixture runs frames past those times. Holding engages the drive and a
 * sideways drag or key sets the heading, but both engaging and releasing wait for the ground while
 * the racer is airborne. The last test checks the touch broadcast by itself, which stays silent
 * until a fade has uncovered the scene.
 */
#include <gtest/gtest.h>

#include "corvane/systems/fade/FadeGameManager.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/managers/InputUpdateManager.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerHorizontalMovement.h"
#include "velmora/units/player/PlayerInputController.h"

namespace velmora::test {
namespace {

// Looks up the current input system on each call, so a fixture has to be standing before a test
// writes its script.
engine::ScriptedInput& Script() {
    return engine::InputSystem::Current()->Script();
}
// Script times and this clock must be the same one, or events would fire early or late.
double Now() {
    return engine::Time::UnscaledTime();
}

// A player past the countdown and ready to drive, on a wide, long floor so that steering off the
// straight line does not run it over an edge.
struct InputRun {
    RaceFixture f;
    PlayerController* player = nullptr;
    UnitForwardMovement* drive = nullptr;
    PlayerHorizontalMovement* steering = nullptr;

    InputRun() {
        f.Platform("Floor", -5.0f, 300.0f, 40.0f);
        player = f.Player(glm::vec3(0.0f));
        drive = player->ForwardMovement();
        steering = player->GetNode().GetComponent<PlayerHorizontalMovement>();
        f.Seconds(0.3);
        f.CountdownDone();
        f.Frames(2);
    }
};

// The desktop's second way to play: the same drive and heading from the keys.
TEST(PlayerInput, SpaceHoldsTheDriveAndTheArrowsSteerThePlayer) {
    InputRun r;
    const double t = Now();
    // The arrow comes 0.1 s after Space, so the two frames that follow see the drive alone.
    Script().KeyDown(t, engine::KeyCode::Space).KeyDown(t + 0.1, engine::KeyCode::RightArrow);
    r.f.Frames(2);
    EXPECT_TRUE(r.drive->IsTouching());
    EXPECT_TRUE(r.player->IsMovingForward());
    r.f.Seconds(0.6);
    EXPECT_NEAR(r.steering->RotationTarget().y, 18.0f, 1e-3f) << "full lock, as a finger's";
    EXPECT_NEAR(r.player->GetNode().EulerAngles().y, 18.0f, 0.5f);
    // The steering switches sides while Space stays down; the new key has to replace the old
    // heading, giving -0.6 × 30 = -18, or 342.
    Script().KeyUp(Now(), engine::KeyCode::RightArrow).KeyDown(Now(), engine::KeyCode::A);
    r.f.Seconds(0.6);
    EXPECT_NEAR(r.player->InputController()->TargetRotation(), -0.6f, 1e-4f);
    EXPECT_NEAR(r.steering->RotationTarget().y, 342.0f, 1e-3f) << "18 degrees left";
    Script().KeyUp(Now(), engine::KeyCode::Space);
    r.f.Frames(2);
    EXPECT_FALSE(r.drive->IsTouching()) << "letting go of Space releases the drive";
    EXPECT_FALSE(r.player->IsMovingForward());
}

TEST(PlayerInput, TouchEngagesDragSteersLiftReleases) {
    InputRun r;
    // The 18 degrees expected below are 0.6 × 30, so they hold only with this limit.
    ASSERT_FLOAT_EQ(r.steering->maxRotationAngle, 30.0f);
    const double t = Now();
    // 0.2 screen heights to the right: 192 px on a 540 × 960 screen.
    Script().Press(t, {270.0f, 480.0f}).DragTo(t + 0.2, t + 0.5, {462.0f, 480.0f}).Release(t + 1.0);

    r.f.Frames(2);
    EXPECT_TRUE(r.drive->IsTouching()) << "a touch engages the drive";
    EXPECT_TRUE(r.player->IsMovingForward());
    EXPECT_FLOAT_EQ(r.steering->RotationTarget().y, 0.0f) << "the first frame steers straight";

    // About 0.63 s after the press: the drag ended at 0.5 s and the finger lifts at 1.0 s, so the
    // heading is settled and still held.
    r.f.Seconds(0.6);
    EXPECT_NEAR(r.player->InputController()->TargetRotation(), 0.6f, 1e-4f);
    EXPECT_NEAR(r.steering->RotationTarget().y, 18.0f, 1e-3f);
    EXPECT_NEAR(r.player->GetNode().EulerAngles().y, 18.0f, 0.1f);

    r.f.Seconds(0.5);
    EXPECT_FALSE(r.drive->IsTouching()) << "lifting the finger releases the drive";
    EXPECT_FALSE(r.player->IsMovingForward());
    EXPECT_NEAR(r.steering->RotationTarget().y, 18.0f, 1e-3f) << "the heading stays after the lift";
    // Releasing does not stop the drive at once; its force needs the 0.5 s ramp to reach zero.
    r.f.Seconds(0.6);
    EXPECT_FLOAT_EQ(r.drive->CurrentMoveForce(), 0.0f);
}

TEST(PlayerInput, TouchInTheAirEngagesAfterLanding) {
    InputRun r;
    r.player->StartJumping(1.0f, 1.5f, false, false, 0);
    ASSERT_TRUE(r.player->IsJumping());
    r.f.Frames(3);
    // The finger goes down in mid-air and stays down. No second press follows, so the drive after
    // landing has to come from the held touch.
    Script().Press(Now(), {270.0f, 480.0f});
    r.f.Frames(5);
    EXPECT_TRUE(r.player->IsJumping());
    EXPECT_FALSE(r.drive->IsTouching()) << "no drive while airborne";
    ASSERT_TRUE(r.f.RunUntil([&] { return !r.player->IsJumping(); }, 3.0));
    r.f.Frames(2);
    EXPECT_TRUE(r.drive->IsTouching()) << "engaged at the first frame after landing";
    EXPECT_TRUE(r.player->IsMovingForward());
    Script().Release(Now());
    r.f.Frames(2);
    EXPECT_FALSE(r.player->IsMovingForward());
}

TEST(PlayerInput, LiftingInTheAirReleasesOnLanding) {
    InputRun r;
    Script().Press(Now(), {270.0f, 480.0f});
    r.f.Seconds(0.6);
    ASSERT_TRUE(r.player->IsMovingForward());
    r.player->StartJumping(1.0f, 1.5f, false, false, 0);
    // The lift is due 0.1 s from now, well inside the flight, and the 0.3 s that follow pass that
    // moment.
    Script().Release(Now() + 0.1);
    r.f.Seconds(0.3);
    EXPECT_TRUE(r.drive->IsTouching()) << "still engaged in the air";
    ASSERT_TRUE(r.f.RunUntil([&] { return !r.player->IsJumping(); }, 3.0));
    // One frame on the ground is enough for the earlier lift to be acted on.
    r.f.Frames(1);
    EXPECT_FALSE(r.drive->IsTouching());
    EXPECT_FALSE(r.player->IsMovingForward());
}

TEST(TouchBroadcast, SilentUntilTheSceneIsUncoveredThenEveryFrame) {
    RaceFixture f;
    engine::Node* n = engine::CreateNode("Input Update");
    auto* manager = n->AddComponent<InputUpdateManager>();
    int calls = 0;
    bool last = false;
    // The key lets the same listener be found again for removal, which a lambda alone could not
    // offer.
    InputUpdateManager::OnTouch().Add(engine::ListenerId::Keyed(nullptr, 3), [&](bool touching) {
        ++calls;
        last = touching;
    });
    // The finger is down from the start, so the silence that follows is not for lack of a touch.
    Script().Press(Now(), {100.0f, 100.0f});
    f.Frames(3);
    EXPECT_EQ(calls, 0);
    corvane::FadeGameManager::OnFadeComplete().Invoke(corvane::FadeType::FadeIn);
    f.Frames(3);
    EXPECT_EQ(calls, 0) << "a covering fade does not start it";
    corvane::FadeGameManager::OnFadeComplete().Invoke(corvane::FadeType::FadeOut);
    f.Frames(3);
    // Three frames ran, and two calls are enough, which leaves one frame for the broadcast to get
    // going.
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(last);
    EXPECT_TRUE(manager->IsTouching());
    // The event is static while the listener writes to this test's local variables, so it has to
    // go before they do.
    InputUpdateManager::OnTouch().Remove(engine::ListenerId::Keyed(nullptr, 3));
    Script().Release(Now());
}

}  // namespace
}  // namespace velmora::test
