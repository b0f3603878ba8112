/*
 * Builds a finish trampoline, drops two balls past its ring and checks that only the one tagged
 * "UnitBall" gets a hoop hit. Both balls share layer, collider and fall, so the tag decides. The
 * hit comes in through IUnitBallHoopHit, which CountingBall implements by counting calls and
 * keeping the last direction it was given.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/interfaces/IUnitBallHoopHit.h"
#include "velmora/prefabs/course/CoursePrefabs.h"

namespace velmora {
namespace {

class CountingBall : public engine::Component, public IUnitBallHoopHit {
  public:
    int hits = 0;
    glm::vec3 down{0.0f};
    void OnBallHoopHit(const glm::vec3& downDirection) override {
        ++hits;
        down = downDirection;
    }
};

// A small kinematic ball dropped straight through the hoop's ring.
CountingBall* DropBall(const glm::vec3& ring, const std::string& tag) {
    engine::Node* n = engine::CreateNode("Ball");
    n->SetPosition(ring + glm::vec3(0.0f, 1.5f, 0.0f));
    n->SetTag(tag);
    n->SetLayer(engine::Layers::NameToLayer("UnitBall"));
    // Kinematic, so the test's own Translate calls move it and gravity adds nothing.
    n->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    n->AddComponent<engine::SphereCollider>(0.2f);
    return n->AddComponent<CountingBall>();
}

TEST(BasketballHoop, ScoresOnlyBallsAndPassesTheRingsDownDirection) {
    engine::App app;
    LevelFinishTrampoline data;
    auto* t =
        engine::Instantiate(
            [&](engine::Node& n) { CoursePrefabs::BuildFinishTrampoline(n, data, 3.2f, 12.0f); },
            "T", nullptr)
            ->GetComponent<TrampolineController>();
    const glm::vec3 ring = t->HoopPosition();
    CountingBall* ball = DropBall(ring, "UnitBall");
    CountingBall* other = DropBall(ring + glm::vec3(0.3f, 0.0f, 0.0f), "Untagged");
    // 60 steps of 0.05 carry the balls 3 units, from 1.5 above the ring to 1.5 below it, so the
    // whole crossing falls inside the loop.
    for (int i = 0; i < 60; ++i) {
        for (CountingBall* b : {ball, other})
            b->GetNode().Translate({0.0f, -0.05f, 0.0f});
        app.Tick(app.FrameStep());
    }
    EXPECT_EQ(ball->hits, 1);
    EXPECT_NEAR(ball->down.y, -1.0f, 1e-5f);
    EXPECT_EQ(other->hits, 0);
}

}  // namespace
}  // namespace velmora
