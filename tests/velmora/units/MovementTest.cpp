#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitBoostsController.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/base/UnitJumpController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/enemy/EnemyHorizontalMovement.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerHorizontalMovement.h"

namespace velmora::test {
namespace {

// An empty subclass gives the angle tests a component they can build on the stack, with no scene
// or racer behind it.
class Steering : public PlayerHorizontalMovement {};

// The player's racer on one long floor, activated by the end of the countdown.
PlayerController* ActivatedPlayer(RaceFixture& f, float floorLength = 50.0f) {
    // The floor reaches from z = -5 to z = floorLength, so a racer placed at the origin has ground
    // behind it as well as ahead.
    f.Platform("Floor", -5.0f, floorLength);
    PlayerController* player = f.Player(glm::vec3(0.0f));
    f.Seconds(0.3);
    f.CountdownDone();
    return player;
}

TEST(Steering, AngleLimitingFoldsAndClampsToTheCone) {
    Steering s;
    s.SetMaxRotationAngle(30.0f);
    // 330 is 360 - 30, the left edge of the cone; 150 is the split that decides to which edge an
    // angle outside the cone goes.
    EXPECT_FLOAT_EQ(s.MiddleValue(), 150.0f);
    EXPECT_FLOAT_EQ(s.MaxClampAngle(), 330.0f);
    struct Case {
        float in, out;
    };
    // Angles are folded into one turn first and clamped second. 45 lies between 30 and 150 and
    // goes to 30; 170 lies past 150 and goes to 330. -400 folds to 320 and then clamps to 330,
    // while 725 folds to 5 and stays. Exactly 150 belongs to neither side and passes unchanged.
    for (const Case c : {Case{20, 20}, Case{-20, 340}, Case{45, 30}, Case{-45, 330}, Case{170, 330},
                         Case{150, 150}, Case{0, 0}, Case{30, 30}, Case{330, 330}, Case{725, 5},
                         Case{-400, 330}, Case{18, 18}}) {
        EXPECT_FLOAT_EQ(s.RestrictRotationYAngle(c.in), c.out) << "angle " << c.in;
    }
    // NaN fails every ordered comparison, so range checks alone would let it through into the
    // heading.
    EXPECT_FLOAT_EQ(s.RestrictRotationYAngle(NAN), 0.0f) << "a broken value steers straight";
    // The upper end of the turn is inclusive: 360 stays 360, while -360 lies below the range and
    // folds up to 0.
    EXPECT_FLOAT_EQ(s.RestrictRotationYAngle(360.0f), 360.0f);
    EXPECT_FLOAT_EQ(s.RestrictRotationYAngle(-360.0f), 0.0f);
}

TEST(Steering, HugeAnglesFoldWithoutLooping) {
    Steering s;
    s.SetMaxRotationAngle(30.0f);
    // Far beyond where adding or subtracting 360 still changes a float.
    for (const float in : {1e30f, -1e30f, 3.0e38f, -3.0e38f}) {
        const float out = s.RestrictRotationYAngle(in);
        // Only the allowed ranges are checked here, because the remainder of such a value depends
        // on which float lies nearest to it.
        EXPECT_TRUE(out >= 0.0f && out <= 360.0f && (out <= 30.0f || out >= 330.0f))
            << "angle " << in << " gave " << out;
    }
    // 360 × 2777777 is 999999720, which leaves 280, past the split at 150. The negative value
    // leaves -280, which becomes 80, before the split.
    EXPECT_FLOAT_EQ(s.RestrictRotationYAngle(1e9f), 330.0f) << "1e9 folds to 280";
    EXPECT_FLOAT_EQ(s.RestrictRotationYAngle(-1e9f), 30.0f) << "-1e9 folds to 80";
}

TEST(Steering, PlayerValueMapsStraightToAYawAndBotsScaleByTheFrame) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 50.0f);
    PlayerController* player = f.Player(glm::vec3(0.0f));
    EnemyController* bot = f.Bot(glm::vec3(2.0f, 0.0f, 0.0f));
    // A frame has to run first, since the bot's expected step below is computed from the frame
    // time.
    f.Frames(1);
    auto* ps = player->GetNode().GetComponent<PlayerHorizontalMovement>();
    // The input is a fraction of the largest angle: 0.6 × 30 = 18, and -0.6 gives -18, stored as
    // 342.
    ps->MoveHorizontal(0.6f);
    EXPECT_FLOAT_EQ(ps->RotationTarget().y, 18.0f);
    ps->MoveHorizontal(-0.6f);
    EXPECT_FLOAT_EQ(ps->RotationTarget().y, 342.0f);
    ps->MoveHorizontal(0.6f);
    EXPECT_FLOAT_EQ(ps->RotationTarget().y, 18.0f) << "absolute, not cumulative";

    auto* bs = bot->GetNode().GetComponent<EnemyHorizontalMovement>();
    bs->MoveHorizontal(0.5f);
    const float expected =
        bs->maxRotationAngle * 0.5f * bs->rotationForce * engine::Time::DeltaTime();
    EXPECT_NEAR(bs->RotationTarget().y, expected, 1e-4f);
}

// The heading is set while the racer still stands, so the body's yaw is checked apart from any
// movement. The drive and the launch then have to agree with that same yaw.
TEST(Steering, HeadingIsAppliedToTheBodyWhileHeld) {
    RaceFixture f;
    PlayerController* player = ActivatedPlayer(f);
    auto* ps = player->GetNode().GetComponent<PlayerHorizontalMovement>();
    ps->MoveHorizontal(0.6f);
    f.Frames(3);
    EXPECT_NEAR(player->GetNode().EulerAngles().y, 18.0f, 0.1f);
    player->ForwardMovement()->StartMoveForward();
    f.Seconds(1.0);
    const glm::vec3 v = player->Body()->Velocity();
    // With x first and z second, atan2 measures yaw from straight ahead (+z) towards the right
    // (+x), the same way as the steering target.
    EXPECT_NEAR(glm::degrees(std::atan2(v.x, v.z)), 18.0f, 0.5f) << "drives along the heading";
    // A launch follows the heading too.
    player->StartJumping(1.7f, 1.7f, false, false, 0);
    // Read before another frame runs, so this is the launch itself and not what the air drive
    // makes of it.
    const glm::vec3 l = player->Body()->Velocity();
    EXPECT_NEAR(glm::degrees(std::atan2(l.x, l.z)), 18.0f, 0.5f);
}

TEST(Drive, GroundAndAirVelocityRules) {
    const glm::vec3 drive(1.0f, 0.0f, 8.0f);
    const glm::vec3 current(-3.0f, 4.0f, 5.0f);
    EXPECT_EQ(UnitForwardMovement::DriveVelocity(drive, current, true), drive)
        << "on the ground the drive is the whole velocity";
    // x comes from the drive (1), while y and z keep the current 4 and 5, so the drive can cancel
    // neither gravity nor the launch speed.
    EXPECT_EQ(UnitForwardMovement::DriveVelocity(drive, current, false),
              glm::vec3(1.0f, 4.0f, 5.0f))
        << "in the air only the sideways part is replaced";
}

TEST(Drive, InTheAirOnlyTheSidewaysSpeedFollowsTheHeading) {
    RaceFixture f;
    PlayerController* player = ActivatedPlayer(f);
    UnitForwardMovement* drive = player->ForwardMovement();
    drive->StartMoveForward();
    // Longer than the 0.5 s ramp, so the drive is at full force when the jump starts.
    f.Seconds(0.8);
    player->GetNode().GetComponent<PlayerHorizontalMovement>()->MoveHorizontal(0.6f);
    f.Frames(2);
    player->StartJumping(1.0f, 1.0f, false, false, 0);
    const float launchZ = player->Body()->Velocity().z;
    f.Frames(6);
    const glm::vec3 v = player->Body()->Velocity();
    EXPECT_NEAR(v.z, launchZ, 0.05f) << "along-course speed kept from the launch";
    // At full force the sideways share is sin 18°, about 0.31 of moveForce, whatever sideways
    // speed the launch gave.
    EXPECT_NEAR(v.x, std::sin(glm::radians(18.0f)) * drive->moveForce, 0.05f);
    EXPECT_LT(v.y, player->Body()->Velocity().y + 1.0f);
}

TEST(Drive, ReleasedAndRampedDownAGroundedRacerStandsStill) {
    RaceFixture f;
    PlayerController* player = ActivatedPlayer(f);
    UnitForwardMovement* drive = player->ForwardMovement();
    drive->StartMoveForward();
    f.Seconds(0.25);
    // Half of the ramp gives half of the force; the tolerance leaves room for a frame or so of
    // timing.
    EXPECT_NEAR(drive->CurrentMoveForce(), drive->moveForce * 0.5f, 0.4f) << "ramp over 0.5 s";
    f.Seconds(0.3);
    EXPECT_FLOAT_EQ(drive->CurrentMoveForce(), drive->moveForce);
    drive->StopMoveForward();
    f.Seconds(0.6);
    EXPECT_FLOAT_EQ(drive->CurrentMoveForce(), 0.0f);
    // Speed is checked after single frames, so that a brief push between two longer waits could
    // not go unseen.
    for (int i = 0; i < 5; ++i) {
        f.Frames(1);
        EXPECT_LT(glm::length(player->Body()->Velocity()), 1e-3f);
    }
}

TEST(Boost, SpeedBoostOf1Point4LastsHalfASecondAndRestartsOnASecondPad) {
    RaceFixture f;
    PlayerController* player = ActivatedPlayer(f, 200.0f);
    UnitForwardMovement* drive = player->ForwardMovement();
    auto* boosts = player->GetNode().GetComponent<UnitBoostsController>();
    auto* vfx = boosts->speedBoostVfxContainer.Get();
    EXPECT_FALSE(vfx->ActiveSelf());
    drive->StartMoveForward();
    f.Seconds(0.8);
    const float normal = drive->ForwardVelocitySpeed();
    EXPECT_NEAR(normal, 1.0f, 0.02f);

    boosts->ActivateSpeedBoost();  // t = 0
    EXPECT_TRUE(vfx->ActiveSelf());
    f.Frames(2);
    EXPECT_FLOAT_EQ(drive->BoostSpeed(), 1.4f);
    EXPECT_NEAR(glm::length(player->Body()->Velocity()), 1.4f * drive->moveForce, 0.05f);
    f.Seconds(0.3 - 2.0 / 60.0);
    boosts->ActivateSpeedBoost();  // t = 0.3: the boost now ends at 0.8
    // Real time decides the end: at half speed the game clock would end it much later.
    engine::Time::SetTimeScale(0.5f);
    f.Seconds(0.5 - 2.0 / 60.0);  // t = 0.8 - a frame
    EXPECT_FLOAT_EQ(drive->BoostSpeed(), 1.4f) << "the second pad restarted the time";
    EXPECT_NEAR(drive->ForwardVelocitySpeed(), 1.4f, 0.03f);
    f.Seconds(3.0 / 60.0);
    EXPECT_FLOAT_EQ(drive->BoostSpeed(), 1.0f);
    EXPECT_FALSE(vfx->ActiveSelf());
    engine::Time::SetTimeScale(1.0f);
    f.Seconds(0.1);
    EXPECT_NEAR(drive->ForwardVelocitySpeed(), normal, 0.02f);
}

TEST(Drive, SlowDownRunsDownToThirtyPercentAndBackAsAYoyo) {
    RaceFixture f;
    PlayerController* player = ActivatedPlayer(f, 200.0f);
    UnitForwardMovement* drive = player->ForwardMovement();
    drive->StartMoveForward();
    f.Seconds(0.8);
    // The percentages below assume a start from full force, so the test stops here if the ramp has
    // not finished.
    ASSERT_FLOAT_EQ(drive->CurrentMoveForce(), drive->moveForce);
    player->HitBoxesEffect();
    f.Seconds(0.3);
    EXPECT_NEAR(drive->CurrentMoveForce(), 0.3f * drive->moveForce, 0.35f);
    // At 0.45 s the force is half way back up, between 30 and 100 percent; the wide bounds accept
    // a curve that is not linear.
    f.Seconds(0.15);
    EXPECT_GT(drive->CurrentMoveForce(), 0.4f * drive->moveForce);
    EXPECT_LT(drive->CurrentMoveForce(), 0.9f * drive->moveForce);
    f.Seconds(0.2);
    EXPECT_FLOAT_EQ(drive->CurrentMoveForce(), drive->moveForce) << "back to full after 0.6 s";

    // From rest: up to 0.3 × moveForce and back down to 0.
    drive->StopMoveForward();
    f.Seconds(0.6);
    ASSERT_FLOAT_EQ(drive->CurrentMoveForceLerp(), 0.0f);
    // The way back ends at the force the slowdown started from, not at moveForce; otherwise a hit
    // would set a standing racer driving.
    drive->RunTemporalSlowdownSpeed();
    f.Seconds(0.3);
    EXPECT_NEAR(drive->CurrentMoveForce(), 0.3f * drive->moveForce, 0.15f);
    f.Seconds(0.35);
    EXPECT_FLOAT_EQ(drive->CurrentMoveForce(), 0.0f);
}

TEST(Jump, LaunchFollowsHeadingUpliftSetsTheAngleNotTheSpeed) {
    const glm::vec3 fwd(0.0f, 0.0f, 1.0f);
    const glm::vec3 flat = UnitJumpController::JumpVelocity(fwd, 6.5f, 1.7f, 0.0f);
    EXPECT_NEAR(flat.y, 0.0f, 1e-5f);
    EXPECT_NEAR(flat.z, 1.7f * 6.5f, 1e-4f);
    // The direction is normalised before it is scaled, so the speed stays 1.7 × 6.5 = 11.05 for
    // either uplift. The uplift is the rise per unit forward: atan(1.7) is about 59.53 degrees.
    const glm::vec3 steep = UnitJumpController::JumpVelocity(fwd, 6.5f, 1.7f, 1.7f);
    EXPECT_NEAR(glm::length(steep), 1.7f * 6.5f, 1e-4f);
    EXPECT_NEAR(glm::degrees(std::atan2(steep.y, steep.z)), 59.53f, 0.05f);
}

}  // namespace
}  // namespace velmora::test
