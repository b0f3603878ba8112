#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/course/platforms/BuildingPlatform.h"
#include "velmora/course/spawning/UnitsRespawnManager.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/enemy/EnemyBrainController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/utilities/Tags.h"

namespace velmora::test {
namespace {

TEST(RacerCourse, BotRunsDownTheCourseAfterTheCountdown) {
    RaceFixture f;
    f.Platform("Start", -5.0f, 40.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f, 0.0f, 0.0f));
    f.Seconds(0.5);
    EXPECT_NEAR(bot->GetNode().Position().z, 0.0f, 0.01f) << "placed racers stand still";
    f.CountdownDone();
    f.Seconds(2.0);
    EXPECT_TRUE(bot->IsMovingForward());
    EXPECT_GT(bot->GetNode().Position().z, 8.0f);
    EXPECT_NEAR(bot->GetNode().Position().y, 0.0f, 0.1f);
}

// The gap runs from z = 20 to z = 25. The point belongs to the landing, so the count is read at
// take-off, on landing and again after a further run, where it must not have grown.
TEST(RacerCourse, BotJumpsAGapOnTheDownRayLandsWithOnePointAndCarriesOn) {
    RaceFixture f;
    f.Platform("Near", -5.0f, 20.0f);
    f.Platform("Far", 25.0f, 80.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    auto* traveled = bot->GetNode().GetComponent<UnitTraveledDataController>();
    f.Seconds(0.3);
    f.CountdownDone();

    // RunUntil steps frames until the condition holds and returns false when the time runs out, so
    // a bot that never jumps fails here and not in the checks below.
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsJumping(); }, 6.0));
    const float takeOffZ = bot->GetNode().Position().z;
    EXPECT_GT(takeOffZ, 17.0f) << "jumps where the ground ends ahead, not before";
    EXPECT_LT(takeOffZ, 20.0f);
    EXPECT_EQ(traveled->AmountPointsCollected(), 0.0f);

    ASSERT_TRUE(f.RunUntil([&] { return !bot->IsJumping(); }, 4.0));
    EXPECT_GT(bot->GetNode().Position().z, 25.0f) << "landed on the far platform";
    EXPECT_FALSE(bot->IsDead());
    EXPECT_EQ(traveled->AmountPointsCollected(), 1.0f);

    f.Seconds(1.5);
    EXPECT_TRUE(bot->IsMovingForward());
    EXPECT_FALSE(bot->IsJumping());
    EXPECT_NEAR(bot->GetNode().Position().y, 0.0f, 0.1f);
    EXPECT_EQ(traveled->AmountPointsCollected(), 1.0f);
    EXPECT_GT(bot->GetNode().Position().z, 35.0f);
}

TEST(RacerCourse, BotIntoAWallIsKnockedOutRespawnsNearItsPlatformAndRunsAgain) {
    RaceFixture f;
    // With a single respawn point the place of return is known in advance.
    f.respawner->respawnPoints = {glm::vec3(0.0f, 3.0f, 0.0f)};
    f.Platform("Start", -5.0f, 30.0f);
    f.Wall(12.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    // A far-off start value makes the distance check fail if the respawn callback never runs.
    glm::vec3 respawnedAt(1e9f);
    // The position is taken inside the callback, since the racer starts to drop from there
    // straight afterwards.
    bot->UnitOnRespawn.Add(engine::ListenerId::Keyed(nullptr, 1),
                           [&] { respawnedAt = bot->GetNode().Position(); });
    f.Seconds(0.3);
    f.CountdownDone();

    ASSERT_TRUE(f.RunUntil([&] { return bot->IsHit(); }, 5.0));
    EXPECT_TRUE(bot->IsDead());
    EXPECT_LT(bot->GetNode().Position().z, 12.0f);
    EXPECT_EQ(f.respawner->respawns, 0);
    // 0.45 s is just short of the knock-out's end; the next wait allows 0.2 s more, so the respawn
    // is pinned between 0.45 and 0.65 s.
    f.Seconds(0.45);
    EXPECT_EQ(f.respawner->respawns, 0) << "knocked out for 0.5 s before the respawn";
    ASSERT_TRUE(f.RunUntil([&] { return f.respawner->respawns == 1; }, 0.2));
    // The racer may come back anywhere within 2 units of the point; the extra thousandth absorbs
    // rounding.
    EXPECT_LE(glm::distance(respawnedAt, glm::vec3(0.0f, 3.0f, 0.0f)), 2.0f + 1e-3f);
    EXPECT_TRUE(bot->IsDead()) << "dead through the drop";
    // The two flags end at different moments: the hit at the respawn, death only at the ground.
    EXPECT_FALSE(bot->IsHit());

    ASSERT_TRUE(f.RunUntil([&] { return !bot->IsDead(); }, 3.0));
    EXPECT_NEAR(bot->GetNode().Position().y, 0.0f, 0.3f) << "activated on touching ground";
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsMovingForward(); }, 0.5));
    // Progress is measured from here, because the respawn put the bot back near the start.
    const float z = bot->GetNode().Position().z;
    f.Seconds(0.6);
    EXPECT_GT(bot->GetNode().Position().z, z + 2.0f) << "runs again";
    EXPECT_EQ(f.respawner->respawns, 1);
}

// Respawned where it still touches the roof it was on, the racer sees no new contact
// begin; touching ground must still bring it back.
TEST(RacerCourse, RacerRespawnedWhileStillTouchingTheRoofComesBackIntoPlay) {
    // The fixture's respawner is left out so that the listener below is the one that decides where
    // the racer returns.
    RaceFixture f(/*withRespawner=*/false);
    f.Platform("Start", -5.0f, 60.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    int respawns = 0;
    corvane::PubSubManager::RegisterListener<RespawnUnitEvent>(
        engine::ListenerId::Keyed(nullptr, 3), [&](RespawnUnitEvent e) {
            ++respawns;
            // Setting the position to itself keeps the contact with the floor unbroken, so no new
            // contact begins when the racer is respawned.
            e.UnitController->GetNode().SetPosition(e.UnitController->GetNode().Position());
            e.UnitController->Respawn();
        });
    f.Seconds(0.3);
    f.CountdownDone();
    f.Seconds(1.0);
    ASSERT_TRUE(bot->IsMovingForward());
    bot->UnitDead();
    // Checked without running a frame: the request is published and handled inside UnitDead. The
    // racer has already been respawned at this point and still counts as dead.
    EXPECT_EQ(respawns, 1);
    EXPECT_TRUE(bot->IsDead());
    EXPECT_TRUE(f.RunUntil([&] { return !bot->IsDead(); }, 2.0)) << "dead for good";
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsMovingForward(); }, 1.0));
    const float z = bot->GetNode().Position().z;
    f.Seconds(0.6);
    EXPECT_GT(bot->GetNode().Position().z, z + 2.0f) << "runs again";
    // The listener holds a reference to the local counter and must not outlive it.
    corvane::PubSubManager::UnregisterListener<RespawnUnitEvent>(
        engine::ListenerId::Keyed(nullptr, 3));
}

TEST(RacerCourse, RacerBelowTheDeathHeightRespawns) {
    RaceFixture f;
    f.respawner->respawnPoints = {glm::vec3(0.0f, 2.5f, 0.0f)};
    f.Platform("Start", -5.0f, 5.0f);
    // The floor ends at z = 5, far behind this spot. The racer is held in place until the
    // countdown ends and falls only then.
    PlayerController* player = f.Player(glm::vec3(0.0f, 0.0f, 30.0f));  // over nothing
    f.Seconds(0.3);
    f.CountdownDone();
    ASSERT_TRUE(f.RunUntil([&] { return f.respawner->respawns == 1; }, 6.0));
    // Index 0 is what a racer reports when no platform trigger has set another.
    EXPECT_EQ(f.respawner->platformIndices.front(), 0) << "never touched a platform";
    EXPECT_TRUE(player->IsDead());
    ASSERT_TRUE(f.RunUntil([&] { return !player->IsDead(); }, 3.0));
    // The respawn may land up to 2 units from the point, and the rest of the tolerance covers the
    // drop.
    EXPECT_NEAR(player->GetNode().Position().z, 0.0f, 2.5f);
    EXPECT_NEAR(player->GetNode().Position().y, 0.0f, 0.3f);
    f.Seconds(1.0);
    EXPECT_EQ(f.respawner->respawns, 1);
    EXPECT_FALSE(player->IsMovingForward()) << "the player stands until touched again";
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// The same knock-out on real course pieces: platform triggers record where the racer
// got to, and the course's respawn manager brings it back there.
engine::Node* RoofWithTrigger(engine::Node& container, const char* name, float zStart, float zEnd) {
    engine::Node* roof = container.CreateChild(name);
    roof->SetPosition(glm::vec3(0.0f, -1.0f, (zStart + zEnd) * 0.5f));
    roof->SetTag(Tags::Ground);
    roof->SetLayer(engine::Layers::NameToLayer("Ground"));
    roof->AddComponent<engine::BoxCollider>(glm::vec3(8.0f, 2.0f, zEnd - zStart));
    engine::Node* trigger = roof->CreateChild("Trigger");
    trigger->SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    trigger->SetTag(Tags::PlatformTrigger);
    auto* volume = trigger->AddComponent<engine::BoxCollider>(glm::vec3(8.0f, 2.0f, zEnd - zStart));
    volume->SetIsTrigger(true);
    auto* relay = trigger->AddComponent<corvane::TriggerEnterListener>();
    engine::Node* point = roof->CreateChild("Respawn Point");
    point->SetPosition(glm::vec3(0.0f, 3.0f, zStart + 3.0f));
    roof->AddComponent<BuildingPlatform>(
        PlatformRefs{.triggerEnterListener = relay, .respawnPoint = point});
    return roof;
}

TEST(RacerCourse, KnockedOutOnTheSecondRoofTheBotComesBackOnTheSecondRoof) {
    RaceFixture f(/*withRespawner=*/false);
    {
        // The roofs, their triggers and the manager are built in one scope, and the manager has
        // its container before that scope closes.
        engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
        engine::Node* container = engine::CreateNode("Platforms");
        RoofWithTrigger(*container, "Roof 0", -5.0f, 20.0f);
        // The roofs meet at z = 20 without a gap, so the bot can run from one to the other. Their
        // order in the container gives the platform index, 0 and then 1.
        RoofWithTrigger(*container, "Roof 1", 20.0f, 60.0f);
        auto* manager = engine::CreateNode("Respawn")->AddComponent<UnitsRespawnManager>();
        manager->platformsContainer = container;
    }
    // The wall stands on the second roof, so the bot has entered both triggers by the time it
    // hits.
    f.Wall(30.0f, 3.0f, 8.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    glm::vec3 respawnedAt(1e9f);
    int respawns = 0;
    bot->UnitOnRespawn.Add(engine::ListenerId::Keyed(nullptr, 2), [&] {
        respawnedAt = bot->GetNode().Position();
        ++respawns;
    });
    f.Seconds(0.3);
    f.CountdownDone();
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsHit(); }, 8.0));
    EXPECT_EQ(bot->RespawnPlatformIndex(), 1) << "the last roof whose trigger it entered";
    ASSERT_TRUE(f.RunUntil([&] { return respawns == 1; }, 1.0));
    // The first roof's point is at z = -2, far outside this radius, so coming back on the wrong
    // roof cannot pass.
    EXPECT_LE(glm::distance(respawnedAt, glm::vec3(0.0f, 3.0f, 23.0f)), 2.0f + 1e-3f);
    ASSERT_TRUE(f.RunUntil([&] { return !bot->IsDead(); }, 3.0));
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsMovingForward(); }, 0.5));
    EXPECT_GT(bot->GetNode().Position().z, 20.0f);
}

}  // namespace
}  // namespace velmora::test
