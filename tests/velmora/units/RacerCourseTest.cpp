#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/enemy/EnemyBrainController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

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

TEST(RacerCourse, BotJumpsAGapOnTheDownRayLandsWithOnePointAndCarriesOn) {
    RaceFixture f;
    f.Platform("Near", -5.0f, 20.0f);
    f.Platform("Far", 25.0f, 80.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    auto* traveled = bot->GetNode().GetComponent<UnitTraveledDataController>();
    f.Seconds(0.3);
    f.CountdownDone();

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
    f.respawner->respawnPoints = {glm::vec3(0.0f, 3.0f, 0.0f)};
    f.Platform("Start", -5.0f, 30.0f);
    f.Wall(12.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    glm::vec3 respawnedAt(1e9f);
    bot->UnitOnRespawn.Add(engine::ListenerId::Keyed(nullptr, 1),
                           [&] { respawnedAt = bot->GetNode().Position(); });
    f.Seconds(0.3);
    f.CountdownDone();

    ASSERT_TRUE(f.RunUntil([&] { return bot->IsHit(); }, 5.0));
    EXPECT_TRUE(bot->IsDead());
    EXPECT_LT(bot->GetNode().Position().z, 12.0f);
    EXPECT_EQ(f.respawner->respawns, 0);
    f.Seconds(0.45);
    EXPECT_EQ(f.respawner->respawns, 0) << "knocked out for 0.5 s before the respawn";
    ASSERT_TRUE(f.RunUntil([&] { return f.respawner->respawns == 1; }, 0.2));
    EXPECT_LE(glm::distance(respawnedAt, glm::vec3(0.0f, 3.0f, 0.0f)), 2.0f + 1e-3f);
    EXPECT_TRUE(bot->IsDead()) << "dead through the drop";
    EXPECT_FALSE(bot->IsHit());

    ASSERT_TRUE(f.RunUntil([&] { return !bot->IsDead(); }, 3.0));
    EXPECT_NEAR(bot->GetNode().Position().y, 0.0f, 0.3f) << "activated on touching ground";
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsMovingForward(); }, 0.5));
    const float z = bot->GetNode().Position().z;
    f.Seconds(0.6);
    EXPECT_GT(bot->GetNode().Position().z, z + 2.0f) << "runs again";
    EXPECT_EQ(f.respawner->respawns, 1);
}

TEST(RacerCourse, RacerBelowTheDeathHeightRespawns) {
    RaceFixture f;
    f.respawner->respawnPoints = {glm::vec3(0.0f, 2.5f, 0.0f)};
    f.Platform("Start", -5.0f, 5.0f);
    PlayerController* player = f.Player(glm::vec3(0.0f, 0.0f, 30.0f));  // over nothing
    f.Seconds(0.3);
    f.CountdownDone();
    ASSERT_TRUE(f.RunUntil([&] { return f.respawner->respawns == 1; }, 6.0));
    EXPECT_EQ(f.respawner->platformIndices.front(), 0) << "never touched a platform";
    EXPECT_TRUE(player->IsDead());
    ASSERT_TRUE(f.RunUntil([&] { return !player->IsDead(); }, 3.0));
    EXPECT_NEAR(player->GetNode().Position().z, 0.0f, 2.5f);
    EXPECT_NEAR(player->GetNode().Position().y, 0.0f, 0.3f);
    f.Seconds(1.0);
    EXPECT_EQ(f.respawner->respawns, 1);
    EXPECT_FALSE(player->IsMovingForward()) << "the player stands until touched again";
}

}  // namespace
}  // namespace velmora::test
