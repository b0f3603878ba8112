/*
 * Walks one player through its life cycle and compares six flags after each step: placed, ready,
 * running, airborne, knocked out, dead and back to ready. A step performs an action, then the
 * flags are matched against a pattern, then further checks look at the body, drive, sensors and
 * input. The steps build on one another in one running scene, so their order matters and a step
 * cannot be moved or run alone. Respawn requests are counted beside the fixture's respawner, which
 * does the actual return.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/base/UnitHorizontalMovement.h"
#include "velmora/units/base/UnitSensorsController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerInputController.h"

namespace velmora::test {
namespace {

// Flags in the order IsJumping, IsMovingForward, IsDead, IsHit, canHit, canJump;
// '.' leaves a flag unchecked.
std::string Flags(const UnitController& u) {
    auto c = [](bool b) { return b ? 'T' : 'F'; };
    return {c(u.IsJumping()), c(u.IsMovingForward()), c(u.IsDead()),
            c(u.IsHit()),     c(u.CanHit()),          c(u.CanJump())};
}

bool Matches(const std::string& actual, const std::string& expected) {
    // The loop follows the pattern, which must not be longer than the flags. "T.FFTF" accepts both
    // "TTFFTF" and "TFFFTF".
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != '.' && expected[i] != actual[i])
            return false;
    return true;
}

struct Step {
    const char* what;
    std::function<void()> action;
    const char* flags;
    // The empty default lets a step leave out its check, and Run can still call it without testing
    // for one.
    std::function<void()> check = [] {};
};

struct PhaseRun {
    RaceFixture f;
    PlayerController* unit = nullptr;
    UnitForwardMovement* drive = nullptr;
    engine::Rigidbody* body = nullptr;
    int respawnRequests = 0;

    PhaseRun() {
        // A point 2 units up gives the racer a drop after the respawn, long enough to look at it
        // while it is dead and in the air.
        f.respawner->respawnPoints = {glm::vec3(0.0f, 2.0f, 0.0f)};
        f.Platform("Floor", -10.0f, 200.0f, 20.0f);
        unit = f.Player(glm::vec3(0.0f));
        drive = unit->ForwardMovement();
        body = unit->Body();
        // Keyed by this object so that the destructor can remove exactly this listener. It only
        // counts and leaves the respawn to the fixture.
        corvane::PubSubManager::RegisterListener<RespawnUnitEvent>(
            engine::ListenerId::Keyed(this, 1), [this](RespawnUnitEvent) { ++respawnRequests; });
        f.Seconds(0.3);
    }
    // The listener captures this, so it has to go before the object does. The destructor also runs
    // when a test leaves early, and its body runs while the fixture still exists.
    ~PhaseRun() {
        corvane::PubSubManager::UnregisterListener<RespawnUnitEvent>(
            engine::ListenerId::Keyed(this, 1));
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.action();
            // A mismatch is reported without stopping, so the later steps still run, though they
            // may then fail as a result of the first.
            EXPECT_TRUE(Matches(Flags(*unit), s.flags))
                << s.what << ": flags " << Flags(*unit) << ", expected " << s.flags;
            s.check();
        }
    }
};

TEST(UnitControllerPhases, FromPlacedThroughRunningAndJumpingToTheGate) {
    PhaseRun r;
    UnitController& u = *r.unit;
    // Shared by the steps through references: one step stores a velocity and a check, sometimes in
    // a later step, compares against it.
    glm::vec3 launch(0.0f);
    r.Run({
        {"created at a spawn point: Placed", [] {}, "FFFFTF",
         [&] { EXPECT_TRUE(r.body->IsKinematic()); }},
        {"a jump before the countdown does nothing",
         [&] { u.StartJumping(1.7f, 1.7f, true, true, 0); }, "FFFFTF",
         [&] { EXPECT_EQ(r.body->Velocity(), glm::vec3(0.0f)); }},
        {"prepare event keeps it Placed",
         [&] { corvane::PubSubManager::Publish(UnitsPrepareForRunningEvent{}); }, "FFFFTF",
         [&] {
             EXPECT_EQ(u.Animations()->CurrentState(), UnitAnimationsStates::PrepareForRunning);
         }},
        {"countdown done: Ready",
         [&] {
             r.f.CountdownDone();
             r.f.Frames(2);
         },
         "FFFFTT",
         [&] {
             EXPECT_FALSE(r.body->IsKinematic());
             EXPECT_TRUE(u.HorizontalMovement()->CanRestrictRotation());
             EXPECT_TRUE(r.unit->InputController()->CanUpdateInput());
         }},
        {"drive engaged: Running",
         [&] {
             r.drive->StartMoveForward();
             // Past the 0.5 s ramp, so the full moveForce can be expected.
             r.f.Seconds(0.6);
         },
         "FTFFTT",
         [&] {
             EXPECT_TRUE(u.Sensors()->CanCastRays());
             EXPECT_NEAR(r.body->Velocity().z, r.drive->moveForce, 0.05f);
         }},
        {"drive released: Ready", [&] { r.drive->StopMoveForward(); }, "FFFFTT",
         [&] { EXPECT_FALSE(u.Sensors()->CanCastRays()); }},
        {"drive engaged again", [&] { r.drive->StartMoveForward(); }, "FTFFTT"},
        {"accepted jump: Airborne",
         [&] {
             u.StartJumping(1.7f, 1.7f, false, true, 0);
             launch = r.body->Velocity();
         },
         "T.FFTF",
         [&] {
             // The velocity was stored in the action right after the launch, so no frame of
             // gravity has touched it.
             EXPECT_GT(launch.y, 5.0f);
             EXPECT_FALSE(r.drive->IsGrounded());
             EXPECT_FALSE(u.Sensors()->CanCastRays());
             EXPECT_EQ(r.drive->CurrentMoveForce(), r.drive->moveForce) << "normal speed";
         }},
        {"a second request inside the 0.05 s gate is ignored, even forced",
         [&] {
             // One frame is about 0.017 s, inside the gate. The velocity is read again afterwards,
             // because gravity has changed it since the launch and the check asks for exact
             // equality.
             r.f.Frames(1);
             launch = r.body->Velocity();
             u.StartJumping(1.3f, 2.0f, true, true, 1);
         },
         "T.FFTF", [&] { EXPECT_EQ(r.body->Velocity(), launch); }},
        {"the gate opens 0.05 s later", [&] { r.f.Seconds(0.07); }, "T.FFTT"},
        {"an unforced request in the air prepares but launches nothing",
         [&] {
             launch = r.body->Velocity();
             // The jump turned the rays off, so they are switched on again here; otherwise the
             // check could not show that the request itself stops them.
             u.Sensors()->StartSensor();
             u.StartJumping(1.7f, 1.7f, false, false, 0);
         },
         "T.FFTF",
         [&] {
             // The flags show the gate closed again while the velocity is unchanged: the request
             // went through its preparation but had no ground to launch from.
             EXPECT_EQ(r.body->Velocity(), launch);
             EXPECT_FALSE(u.Sensors()->CanCastRays());
         }},
        {"a forced request in the air launches again",
         [&] {
             // The refused request closed the gate too, so it needs another 0.05 s before even a
             // forced jump is accepted.
             r.f.Seconds(0.07);
             u.StartJumping(1.3f, 2.0f, true, false, 0);
         },
         "T.FFTF", [&] { EXPECT_GT(r.body->Velocity().y, 6.0f); }},
    });
}

TEST(UnitControllerPhases, KnockOutDeathRespawnAndBackToReady) {
    PhaseRun r;
    UnitController& u = *r.unit;
    r.f.Wall(6.0f, 3.0f, 20.0f);
    std::string flagsAtRespawn;
    // Taken inside the callback, because the jump flag may change again in the frames that follow
    // the respawn.
    u.UnitOnRespawn.Add(engine::ListenerId::Keyed(nullptr, 7), [&] { flagsAtRespawn = Flags(u); });
    r.f.CountdownDone();
    r.f.Frames(2);
    r.Run({
        {"running into a wall: Knocked out",
         [&] {
             r.drive->StartMoveForward();
             // Inside a lambda this ASSERT leaves only the lambda; the flag check in Run still
             // follows.
             ASSERT_TRUE(r.f.RunUntil([&] { return u.IsHit(); }, 3.0));
         },
         "FFTTF.",
         [&] {
             EXPECT_FALSE(u.HorizontalMovement()->CanRestrictRotation());
             EXPECT_FALSE(r.drive->CanMove());
             EXPECT_FALSE(r.unit->InputController()->CanUpdateInput());
             // With no constraints left, the body is free to turn and tumble while it is knocked
             // out.
             EXPECT_EQ(r.body->Constraints(), engine::RigidbodyConstraints::None);
         }},
        {"a second hit and a fall during the knock-out change nothing",
         [&] {
             u.HitUnit();
             u.UnitDead();
             // Still short of 0.5 s. Had either call been accepted, a request would already have
             // been published or the countdown started afresh.
             r.f.Seconds(0.4);
         },
         "FFTTF.", [&] { EXPECT_EQ(r.respawnRequests, 0); }},
        {"0.5 s after the hit: Dead, one respawn request, then Respawned",
         [&] { r.f.Seconds(0.15); }, "FFTFT.",
         [&] {
             // At the moment of the respawn the hit is over, and hitting and jumping are allowed
             // again, but the racer is still dead.
             EXPECT_EQ(flagsAtRespawn, "FFTFTT");
             EXPECT_EQ(r.respawnRequests, 1);
             // The body must stay under physics, or it would hang at the respawn point and never
             // reach the ground that ends its death.
             EXPECT_FALSE(r.body->IsKinematic());
         }},
        // The legs ray finds no ground in the drop and asks for a jump: the request closes
        // the gate but launches nothing while dead, and the gate stays shut until ground.
        {"a touch during the drop engages nothing", [&] { r.drive->StartMoveForward(); }, "FFTFT."},
        {"ground contact after the drop: Ready",
         [&] {
             ASSERT_TRUE(r.f.RunUntil([&] { return !u.IsDead(); }, 3.0));
             // Longer than the 0.05 s gate, so the jump flag has had time to come back as well.
             r.f.Seconds(0.1);
         },
         "FFFFTT",
         [&] {
             EXPECT_TRUE(r.unit->InputController()->CanUpdateInput());
             // Coming back to ready sends no request of its own; the count grows again only with
             // the next fall.
             EXPECT_EQ(r.respawnRequests, 1);
         }},
        {"a fall: Dead at once, one respawn request and the respawn", [&] { u.UnitDead(); },
         "FFTFTT", [&] { EXPECT_EQ(r.respawnRequests, 2) << "OnDead once, then Respawn"; }},
        {"a second fall while dead is ignored", [&] { u.UnitDead(); }, "FFTFTT",
         [&] { EXPECT_EQ(r.respawnRequests, 2); }},
    });
}

}  // namespace
}  // namespace velmora::test
