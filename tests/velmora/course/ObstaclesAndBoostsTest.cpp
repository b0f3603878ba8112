#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/course/boosts/SpeedBoostController.h"
#include "velmora/course/boosts/SpeedBoostPiece.h"
#include "velmora/course/obstacles/BillboardPiece.h"
#include "velmora/course/obstacles/BoxStackPiece.h"
#include "velmora/course/obstacles/ObstacleBillboardCollisionDetector.h"
#include "velmora/course/obstacles/ObstacleBoxesCollisionDetector.h"
#include "velmora/course/obstacles/ObstacleVent2.h"
#include "velmora/course/obstacles/VentPiece.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/enemy/EnemyController.h"

namespace velmora {
namespace {

LevelPiece Piece(const PieceRecord& record) {
    return record.Defaults();
}

engine::Node* Build(const LevelPiece& piece, const glm::vec3& at) {
    return engine::Instantiate([&](engine::Node& n) { CoursePrefabs::BuildPiece(n, piece); },
                               "Piece", nullptr, at);
}

// A bot coasting straight down the course at the given speed, gravity off, so it meets
// the obstacle at exactly that speed.
EnemyController* Coasting(test::RaceFixture& f, const glm::vec3& at, float speed) {
    EnemyController* bot = f.Bot(at);
    // Non-kinematic, so the velocity set below carries the bot; with gravity off it keeps its
    // height.
    bot->Body()->SetIsKinematic(false);
    bot->Body()->SetUseGravity(false);
    bot->Body()->SetVelocity({0.0f, 0.0f, speed});
    return bot;
}

std::vector<engine::Rigidbody*> Pieces(engine::Node* obstacle) {
    return obstacle->GetComponentsInChildren<engine::Rigidbody>();
}

struct BreakCase {
    const char* name;
    const PieceRecord* kind;
    float factor;  // knock per unit of racer speed
    // Whether the hit also leaves the racer's own drive working at reduced force.
    bool slows;
};

TEST(Obstacles, RacerAtSpeedTenBreaksOnceAndKnocksPiecesForward) {
    const BreakCase cases[] = {{"billboard", &BillboardPiece::Record(), 1.2f, false},
                               {"boxes", &BoxStackPiece::Record(), 1.35f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RaceFixture f;
        engine::Node* obstacle = Build(Piece(*c.kind), {0.0f, 0.0f, 10.0f});
        const auto pieces = Pieces(obstacle);
        ASSERT_FALSE(pieces.empty());
        for (auto* p : pieces)
            EXPECT_TRUE(p->IsKinematic());
        EnemyController* bot = Coasting(f, {0.0f, 0.0f, 8.0f}, 10.0f);
        const float moveForce = bot->ForwardMovement()->moveForce;

        auto broken = [&] {
            if (c.kind == &BillboardPiece::Record())
                return !obstacle->GetComponent<ObstacleBillboardCollisionDetector>()->CanHit();
            return !obstacle->GetComponent<ObstacleBoxesCollisionDetector>()->CanHit();
        };
        ASSERT_TRUE(f.RunUntil(broken, 1.0));
        const float force =
            c.kind == &BillboardPiece::Record()
                ? obstacle->GetComponent<ObstacleBillboardCollisionDetector>()->Force()
                : obstacle->GetComponent<ObstacleBoxesCollisionDetector>()->Force();
        EXPECT_NEAR(force, 10.0f * c.factor, 1e-3f);
        for (auto* p : pieces)
            EXPECT_FALSE(p->IsKinematic());

        // Pieces near the racer fly on down the course; none flies back.
        f.Frames(2);
        int knocked = 0;
        for (auto* p : pieces) {
            if (p->Velocity().z > 5.0f)
                ++knocked;
            EXPECT_GT(p->Velocity().z, -0.5f);
        }
        EXPECT_GT(knocked, 0);

        if (c.kind == &BoxStackPiece::Record()) {
            engine::Node* jump = obstacle->Find("Jump Trigger");
            ASSERT_NE(jump, nullptr);
            EXPECT_FALSE(jump->ActiveSelf());
        }
        // Only the boxes slow their racer: its (idle) drive runs up to 0.3 × its force.
        f.Seconds(0.25);
        if (c.slows) {
            EXPECT_GT(bot->ForwardMovement()->CurrentMoveForce(), 0.2f * moveForce);
        } else {
            EXPECT_EQ(bot->ForwardMovement()->CurrentMoveForce(), 0.0f);
        }

        // A second racer gets nothing; the pieces are gone 1.2 s after the hit.
        Coasting(f, {0.0f, 0.0f, 8.0f}, 10.0f);
        f.Seconds(0.3);
        EXPECT_NEAR(force,
                    c.kind == &BillboardPiece::Record()
                        ? obstacle->GetComponent<ObstacleBillboardCollisionDetector>()->Force()
                        : obstacle->GetComponent<ObstacleBoxesCollisionDetector>()->Force(),
                    1e-6f);
        f.Seconds(0.8);
        for (auto* p : pieces)
            EXPECT_FALSE(p->GetNode().ActiveSelf());
    }
}

TEST(SpeedBoostPad, TakenByTheFirstRacerOnly) {
    test::RaceFixture f;
    engine::Node* pad = Build(Piece(SpeedBoostPiece::Record()), {0.0f, 1.0f, 5.0f});
    auto* boost = pad->GetComponent<SpeedBoostController>();
    // Two racers inside the pad in the same step.
    EnemyController* a = Coasting(f, {0.0f, 0.5f, 5.0f}, 0.0f);
    EnemyController* b = Coasting(f, {0.3f, 0.5f, 5.2f}, 0.0f);
    f.Frames(3);
    EXPECT_FALSE(boost->CanActivateBoost());
    const int boosted =
        (a->ForwardMovement()->BoostSpeed() > 1.0f) + (b->ForwardMovement()->BoostSpeed() > 1.0f);
    EXPECT_EQ(boosted, 1);
    // Still shrinking: a late racer gets nothing either; then the pad is hidden.
    EnemyController* c = Coasting(f, {0.0f, 0.5f, 5.0f}, 0.0f);
    f.Frames(2);
    EXPECT_FLOAT_EQ(c->ForwardMovement()->BoostSpeed(), 1.0f);
    f.Seconds(0.3);
    EXPECT_FALSE(pad->ActiveSelf());
}

TEST(Vents, TurnDurationDrawnOnceWithinTwentyPercent) {
    test::RaceFixture f;
    for (int i = 0; i < 20; ++i) {
        LevelPiece p = Piece(VentPiece::SingleRecord());
        p.values["duration1"] = 2.0f;
        auto* vent =
            Build(p, {static_cast<float>(i) * 3.0f, 0.0f, 0.0f})->GetComponent<ObstacleVent2>();
        EXPECT_GE(vent->duration1, 1.6f);
        EXPECT_LE(vent->duration1, 2.4f);
    }
}

}  // namespace
}  // namespace velmora
