/*
 * Places obstacles, trampolines, walls and other racers in a bot's way and checks what its sensors
 * make of them. What the forward ray sees ahead picks a jump before contact, while a trampoline's
 * trigger volume launches the racer with the trampoline's own numbers or starts the finish jump.
 * Contact with a wall counts as a crash, and contact with another racer as nothing. The launches
 * are read from the body's velocity as soon as the jump shows, before gravity has changed them
 * much.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/course/trampolines/GetTrampolineData.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/FixtureTrampoline.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/base/UnitHorizontalMovement.h"
#include "velmora/units/base/UnitJumpController.h"
#include "velmora/units/base/UnitSensorsController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/utilities/Tags.h"

namespace velmora::test {
namespace {

// Tag and layer are passed in because they, with the trigger flag, set apart something to run into
// from a volume to pass through.
engine::Node* Box(const char* name, const glm::vec3& center, const glm::vec3& size, const char* tag,
                  const char* layer, bool trigger = false) {
    engine::Node* n = engine::CreateNode(name);
    n->SetPosition(center);
    n->SetTag(tag);
    n->SetLayer(engine::Layers::NameToLayer(layer));
    auto* c = n->AddComponent<engine::BoxCollider>(size);
    c->SetIsTrigger(trigger);
    return n;
}

// The launch a racer takes on seeing what lies ahead on its forward ray.
TEST(Sensors, ObstacleAheadPicksTheJumpByWhatItIs) {
    struct Case {
        const char* what;
        bool trampoline;
        TrampolineType type;
        float multiply, uplift;
        bool throughGetData = false;  // the front a child with its GetTrampolineData
    };
    for (const Case c :
         {Case{"ordinary obstacle", false, TrampolineType::Simple, 1.7f, 1.7f},
          Case{"finish trampoline front", true, TrampolineType::Finish, 1.04f, 1.6f},
          Case{"simple trampoline front", true, TrampolineType::Simple, 1.3f, 2.0f}}) {
        SCOPED_TRACE(c.what);
        // A new fixture per case gives each one a fresh scene, with no bot or obstacle left from
        // the case before.
        RaceFixture f;
        f.Platform("Floor", -5.0f, 60.0f);
        // The box is 1 deep around z = 12, so its near face is at 11.5, the limit the jump has to
        // stay short of. It stands on the floor, from y = 0 to 0.8.
        engine::Node* front = Box("Front", glm::vec3(0.0f, 0.4f, 12.0f),
                                  glm::vec3(6.0f, 0.8f, 1.0f), "Untagged", "Obstacle");
        if (c.trampoline)
            front->AddComponent<FixtureTrampoline>()->type = c.type;
        EnemyController* bot = f.Bot(glm::vec3(0.0f));
        f.Seconds(0.3);
        f.CountdownDone();
        ASSERT_TRUE(f.RunUntil([&] { return bot->IsJumping(); }, 4.0));
        const glm::vec3 v = bot->Body()->Velocity();
        const float jumpForce = bot->JumpController()->jumpForce;
        // The multiplier alone sets the speed. The uplift sets the angle: 1.7 gives about 59.5
        // degrees, 1.6 gives 58 and 2.0 gives 63.4.
        EXPECT_NEAR(glm::length(v), c.multiply * jumpForce, 0.05f);
        const float rise = glm::degrees(std::atan2(v.y, glm::length(glm::vec2(v.x, v.z))));
        EXPECT_NEAR(rise, glm::degrees(std::atan(c.uplift)), 0.3f);
        EXPECT_LT(bot->GetNode().Position().z, 11.5f) << "jumps before touching it";
    }
}

TEST(Sensors, SimpleTrampolineVolumeLaunchesWithItsNumbersEvenInTheAir) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 60.0f);
    engine::Node* pad = Box("Pad", glm::vec3(0.0f, 0.5f, 8.0f), glm::vec3(6.0f, 1.0f, 1.0f),
                            Tags::Trampoline, "Default", true);
    auto* t = pad->AddComponent<FixtureTrampoline>();
    // Both numbers differ from those of the jumps picked by the forward ray, so the launch can be
    // traced to this volume.
    t->force = 1.2f;
    t->uplift = 3.0f;
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    f.Seconds(0.3);
    f.CountdownDone();
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsJumping(); }, 4.0));
    const glm::vec3 v = bot->Body()->Velocity();
    EXPECT_NEAR(glm::length(v), 1.2f * bot->JumpController()->jumpForce, 0.05f);
    // Rise over horizontal speed equals the uplift, because scaling the launch to its speed leaves
    // the ratio unchanged.
    EXPECT_NEAR(v.y / glm::length(glm::vec2(v.x, v.z)), 3.0f, 0.05f);
    EXPECT_FALSE(bot->Sensors()->CanCastDownRay());
}

TEST(Sensors, FinishTrampolineVolumeStartsTheFinishJump) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 60.0f);
    engine::Node* pad = Box("Finish Pad", glm::vec3(0.0f, 0.5f, 8.0f), glm::vec3(6.0f, 1.0f, 1.0f),
                            Tags::Trampoline, "Default", true);
    auto* t = pad->AddComponent<FixtureTrampoline>();
    t->type = TrampolineType::Finish;
    t->bonus = 5;
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    f.Seconds(0.3);
    f.CountdownDone();
    // Losing the right to move marks the start of the finish jump, since an ordinary jump would
    // not take the drive away.
    ASSERT_TRUE(f.RunUntil([&] { return !bot->ForwardMovement()->CanMove(); }, 4.0));
    EXPECT_EQ(bot->Body()->Velocity(), t->launch) << "exactly the computed launch";
    EXPECT_EQ(bot->GetNode().GetComponent<UnitTraveledDataController>()->BonusType(), 5);
    // The trampoline is asked for a launch from the legs' position; the tolerance covers the
    // racer's movement since then.
    EXPECT_NEAR(t->askedFrom.z, bot->Sensors()->legsTransform->Position().z, 0.3f);
    // The cone has to be lifted first, or a launch far to the side would have its heading clamped
    // to the edge.
    EXPECT_FALSE(bot->HorizontalMovement()->CanRestrictRotation());
    EXPECT_NEAR(bot->HorizontalMovement()->RotationTarget().y,
                glm::degrees(std::atan2(t->launch.x, t->launch.z)), 1e-3f);
    f.Frames(5);
    // Only z is compared, since gravity goes on changing y during these frames.
    EXPECT_EQ(bot->Body()->Velocity().z, t->launch.z) << "the drive leaves the arc alone";
}

TEST(Sensors, LandingAgainstAWallIsACrashNotALanding) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 60.0f);
    // The wall is so close that the hop meets it before it can end in a clean landing further on.
    f.Wall(1.8f, 4.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    f.Seconds(0.3);
    f.CountdownDone();
    f.Frames(2);
    bot->StartJumping(0.6f, 1.5f, false, false, 0);  // a hop towards the wall
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsHit(); }, 3.0));
    // A landing would have earned a point, so zero shows that the contact counted as a crash
    // alone.
    EXPECT_EQ(bot->GetNode().GetComponent<UnitTraveledDataController>()->AmountPointsCollected(),
              0.0f);
}

TEST(Sensors, TouchingAnotherRacerIsNeitherLandingNorCrash) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 60.0f);
    EnemyController* front = f.Bot(glm::vec3(0.0f, 0.0f, 3.0f));
    EnemyController* back = f.Bot(glm::vec3(0.0f, 0.0f, 0.0f));
    f.Seconds(0.3);
    f.CountdownDone();
    f.Frames(2);
    // The rear bot is set driving directly, so the contact does not depend on when it would start
    // by itself.
    back->ForwardMovement()->StartMoveForward();
    f.Seconds(1.0);
    EXPECT_FALSE(back->IsHit());
    EXPECT_FALSE(front->IsHit());
}

}  // namespace
}  // namespace velmora::test
