/*
 * Checks the launch arc of a finish trampoline and the setup that shapes it. The first test
 * launches bodies with GetJumpDirection, lets the physics fly them, and compares where and when
 * they pass EndPosition with the time from VelocityCalculator. The others check what
 * TrampolineDataSetup::Apply rewrites when its values change, and that the arc keeps its end point
 * after the landing node has moved.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextLabel.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/course/trampolines/TrampolineDataSetup.h"
#include "velmora/course/trampolines/VelocityCalculator.h"
#include "velmora/prefabs/course/CoursePrefabs.h"

namespace velmora {
namespace {

TrampolineController* FinishTrampoline(const glm::vec3& at, int multiplier, float hoopHeight) {
    LevelFinishTrampoline data;
    data.winMultiplier = multiplier;
    data.hoopHeight = hoopHeight;
    engine::Node* n = engine::Instantiate(
        [&](engine::Node& root) { CoursePrefabs::BuildFinishTrampoline(root, data, 3.4f, 12.0f); },
        "Finish Trampoline", nullptr, at);
    return n->GetComponent<TrampolineController>();
}

// Free bodies launched with the trampoline's velocity from different spots, under the
// world's own gravity, all come down on the one landing point.
TEST(FinishTrampoline, RacersFromDifferentPointsReachTheSameEndPosition) {
    engine::App app;
    TrampolineController* t = FinishTrampoline({2.0f, 1.0f, 50.0f}, 5, 4.0f);
    // The arc ends 1.8 above the landing node's origin, not on it.
    const glm::vec3 end = t->EndPosition();
    EXPECT_NEAR(glm::distance(end, t->TargetLanding()->Position() + glm::vec3(0, 1.8f, 0)), 0.0f,
                1e-5f);

    const glm::vec3 origins[] = {{2.0f, 1.5f, 48.8f}, {0.6f, 1.2f, 48.9f}, {3.4f, 2.0f, 49.4f}};
    struct Flight {
        engine::Rigidbody* body;
        float time;
    };
    std::vector<Flight> flights;
    glm::vec3 firstVelocity{0.0f};
    for (std::size_t i = 0; i < std::size(origins); ++i) {
        const glm::vec3 v = t->GetJumpDirection(origins[i]);
        if (i == 0) {
            firstVelocity = v;
        } else {
            // Velocities have to differ by start point: one shared velocity would only shift the
            // arc, and the racers would come down as far apart as they began.
            EXPECT_GT(glm::distance(v, firstVelocity), 0.05f);
        }
        engine::Node* ball = engine::CreateNode("Flyer");
        ball->SetPosition(origins[i]);
        ball->SetLayer(5);  // on its own: the flyers must not meet each other
        auto* body = ball->AddComponent<engine::Rigidbody>();
        // As a trigger it overlaps without being pushed, so no contact bends the flight.
        ball->AddComponent<engine::SphereCollider>(0.05f)->SetIsTrigger(true);
        body->SetVelocity(v);
        // The predicted flight time uses the same start, end and arc height as the launch
        // velocity, so the two describe one flight.
        const float time =
            VelocityCalculator::CalculateLaunchData(origins[i], end, t->TrajectoryHeight())
                .TimeToTarget();
        flights.push_back({body, time});
    }
    // Closest approach to the target and when it happens; the world steps at 50 Hz, so
    // samples lie up to a quarter unit apart along the arc.
    std::vector<float> closest(flights.size(), 1e9f);
    std::vector<double> when(flights.size(), 0.0);
    double elapsed = 0.0;
    while (elapsed < 4.0) {
        app.Tick(app.FrameStep());
        elapsed += app.FrameStep();
        for (std::size_t i = 0; i < flights.size(); ++i) {
            const float d = glm::distance(flights[i].body->GetNode().Position(), end);
            // Strictly less keeps the first moment at which the smallest distance was reached.
            if (d < closest[i]) {
                closest[i] = d;
                when[i] = elapsed;
            }
        }
    }
    for (std::size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE(i);
        // With samples a quarter unit apart, the nearest one can miss the closest point by about
        // 0.125; the rest of the 0.3 allows for stepped motion straying from the exact parabola.
        EXPECT_LT(closest[i], 0.3f);
        // 0.06 s is three physics steps of 0.02 s.
        EXPECT_NEAR(when[i], flights[i].time, 0.06);
    }
}

TEST(FinishTrampoline, SetupWritesLabelAndArcOnlyForANewHoopHeight) {
    engine::App app;
    TrampolineController* t = FinishTrampoline({0, 0, 0}, 5, 4.0f);
    auto* hoop = t->basketballHoopController;
    ASSERT_NE(hoop, nullptr);
    EXPECT_EQ(hoop->winMultiplyText->GetText(), "x5");
    // The arc peaks 2 above the hoop height: 4 gives 6 here, and 5 gives 7 further down.
    EXPECT_FLOAT_EQ(t->TrajectoryHeight(), 6.0f);
    EXPECT_FLOAT_EQ(t->hoopTransform->LocalPosition().y, 4.0f);
    // Hidden until the finish platform reveals it.
    EXPECT_FALSE(hoop->WinMultiplyTextTransform()->ActiveSelf());
    // Inactive and zero scale are separate states, and a reveal has to change both before the
    // label can be seen.
    EXPECT_EQ(hoop->WinMultiplyTextTransform()->LocalScale(), glm::vec3(0.0f));

    auto* setup = t->GetNode().GetComponent<TrampolineDataSetup>();
    t->trajectoryHeight = 9.0f;  // an arc height set by hand survives an unchanged hoop height
    setup->winMultiplier = 3;
    // The hoop height is still 4, so the label is rewritten but the arc of 9 is left alone.
    setup->Apply();
    EXPECT_EQ(hoop->winMultiplyText->GetText(), "x3");
    EXPECT_FLOAT_EQ(t->TrajectoryHeight(), 9.0f);
    setup->hoopHeight = 5.0f;
    // A new hoop height replaces the hand-set 9 with 5 + 2 = 7 and moves the hoop as well.
    setup->Apply();
    EXPECT_FLOAT_EQ(t->TrajectoryHeight(), 7.0f);
    EXPECT_FLOAT_EQ(t->hoopTransform->LocalPosition().y, 5.0f);
}

TEST(FinishTrampoline, MovingTheLandingLaterDoesNotMoveTheArc) {
    engine::App app;
    TrampolineController* t = FinishTrampoline({0, 0, 0}, 2, 3.0f);
    const glm::vec3 before = t->GetJumpDirection({0, 0.5f, -1});
    t->TargetLanding()->SetPosition({5, 0, 40});
    // Exact equality holds because the same start and the same stored end point go through the
    // same arithmetic; reading the moved landing node here would change the result.
    EXPECT_EQ(t->GetJumpDirection({0, 0.5f, -1}), before);
}

}  // namespace
}  // namespace velmora
