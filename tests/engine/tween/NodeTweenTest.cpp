/*
 * Plays move, scale, rotate, punch and shake tweens for a set number of frames and checks the
 * values midway and at the end. Sixty frames make one second, so a 0.5 s tween needs 30. Some
 * tweens drive the fixture's node, others write local variables through a getter and a setter, and
 * those locals must outlive the tween. Rotations are compared by heading or by the absolute dot
 * product of quaternions, because q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using engine::TweenHandle;

// Heading of a node's forward axis about +y, in degrees (-180, 180].
float Yaw(const engine::Node& n) {
    // A turn by angle a about +y takes (0, 0, 1) to (sin a, 0, cos a), so atan2(x, z) gives a
    // back. A heading of 270 reads as -90.
    const glm::vec3 f = n.Rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

class NodeTween : public tween_test::TweenFixture {
  protected:
    // The base class is constructed first, so its app already exists when this node is made.
    engine::Node* node = engine::CreateNode("model");
};

TEST_F(NodeTween, MoveAndScaleShortcuts) {
    engine::Node* parent = engine::CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    node->SetParent(parent, false);
    // One leg lasts 9 frames, so y is at -0.6 after 9 and back at 0 after 18, the frame on which
    // the 0.3 s scale ends.
    Tween::DoLocalMoveY(*node, -0.6f, 0.15f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Tween::DoScale(*node, 1.5f, 0.3f);
    Frames(9);
    EXPECT_EQ(node->LocalPosition().y, -0.6f);
    Frames(9);
    EXPECT_NEAR(node->LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1.5f));
    // The yoyo never ends by itself and would go on writing y against the move below.
    Tween::KillAll();

    Tween::DoMove(*node, {12, 3, 0}, 0.2f);
    Frames(12);
    EXPECT_NEAR(glm::distance(node->Position(), glm::vec3(12, 3, 0)), 0.0f, 1e-5f);
    // DoMove takes a world position: 12 less the parent's 10 leaves a local x of 2.
    EXPECT_NEAR(node->LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(NodeTween, FastRotationTakesTheShortestWay) {
    // From heading 0 to 270 the short way is through -45.
    Tween::DoLocalRotate(*node, {0, 270, 0}, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
    // Half of the short way, which is -90 degrees; the long way would read 135 here.
    Frames(30);
    EXPECT_NEAR(Yaw(*node), -45.0f, 0.05f);
    Frames(30);
    const glm::quat end = engine::EulerToQuat({0, 270, 0});
    EXPECT_NEAR(std::abs(glm::dot(node->LocalRotation(), end)), 1.0f, 1e-6f);
}

TEST_F(NodeTween, BeyondThreeSixtyTurnsAllTheWayAndIncrementalKeepsTurning) {
    Tween::DoLocalRotate(*node, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    // A quarter of the full turn. Taken the shortest way, a turn of 360 degrees would not move the
    // node at all.
    Frames(15);
    EXPECT_NEAR(Yaw(*node), 90.0f, 0.05f);
    Frames(15);
    // At the half turn rounding decides between 180 and -180, so the sign is dropped.
    EXPECT_NEAR(std::abs(Yaw(*node)), 180.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(Yaw(*node), 0.0f, 0.05f);
    EXPECT_TRUE(Tween::ActiveCount() == 0u);

    // A half turn per second, endlessly, in the negative direction.
    Tween::DoLocalRotate(*node, {0, -180, 0}, 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Frames(90);  // 1.5 s: -270, which reads as +90
    EXPECT_NEAR(Yaw(*node), 90.0f, 0.1f);
    // 1.75 s makes -315 degrees, which reads as +45.
    Frames(15);
    EXPECT_NEAR(Yaw(*node), 45.0f, 0.1f);
}

TEST_F(NodeTween, WorldRotationAndQuaternionTween) {
    engine::Node* parent = engine::CreateNode("parent");
    parent->SetLocalEulerAngles({0, 90, 0});
    node->SetParent(parent, false);
    // The target is a world rotation. Under a parent turned by 90 degrees the node has to end at
    // -90 locally to face heading 0.
    Tween::DoRotate(*node, {0, 0, 0}, 0.5f);
    Frames(30);
    EXPECT_NEAR(Yaw(*node), 0.0f, 1e-3f);

    const glm::quat target = engine::EulerToQuat({0, -180, 0});
    glm::quat body(1, 0, 0, 0);
    Tween::To([&] { return body; }, [&](glm::quat q) { body = q; }, target, 0.5f)
        .SetEase(Ease::InOutQuad);
    Frames(30);
    // Compared component by component, so the tween must finish on the target itself and not on a
    // near or negated quaternion.
    EXPECT_EQ(body, target);
}

TEST_F(NodeTween, PunchSwingsAndComesBackExactly) {
    struct Case {
        Ease ease;
        int vibrato;
        float elasticity;
    };
    // With elasticity 1 the punch swings to both sides of the start; with 0 it stays on the
    // punched side.
    const Case cases[] = {{Ease::Flash, 8, 1.0f},
                          {Ease::Flash, 5, 1.0f},
                          {Ease::InOutQuad, 10, 1.0f},
                          {Ease::OutQuad, 10, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vibrato);
        const glm::vec3 start(1.0f, 1.0f, 1.0f);
        node->SetLocalScale(start);
        // These start outside the expected range so that the first update replaces them both. From
        // 1.0 a full punch of 1.25 would reach 2.25.
        float highest = 0.0f, lowest = 10.0f;
        Tween::DoPunchScale(*node, {0, 1.25f, 0}, 1.0f, c.vibrato, c.elasticity)
            .SetEase(c.ease)
            .OnUpdate([&] {
                highest = std::max(highest, node->LocalScale().y);
                lowest = std::min(lowest, node->LocalScale().y);
                EXPECT_EQ(node->LocalScale().x, 1.0f);
            });
        // One frame more than the second needs, so rounding can't leave the tween running. It must
        // be over before the loop body ends, because its callback refers to highest and lowest.
        Frames(61);
        EXPECT_EQ(node->LocalScale(), start);
        EXPECT_GT(highest, 1.8f);
        if (c.elasticity > 0.0f)
            EXPECT_LT(lowest, 0.6f);  // swings past the start to the other side
        else
            EXPECT_GE(lowest, 1.0f);  // only back to the start
    }
}

TEST_F(NodeTween, PunchPositionAndRotationReturnExactly) {
    node->SetLocalPosition({1.5f, -2.0f, 3.25f});
    node->SetLocalEulerAngles({10, 20, 30});
    const glm::vec3 position = node->LocalPosition();
    const glm::quat rotation = node->LocalRotation();
    Tween::DoPunchPosition(*node, {0.3f, 0.0f, 0.0f}, 0.5f, 10, 1.0f);
    Tween::DoPunchRotation(*node, {0, 0, 15}, 0.5f, 6, 0.5f);
    // A getter/setter punch writes the start plus the offset through its setter.
    const glm::vec2 anchoredStart(4.0f, -1.0f);
    glm::vec2 anchored = anchoredStart;
    float farthest = 0.0f;
    Tween::Punch([&] { return anchored; },
                 [&](glm::vec2 v) {
                     anchored = v;
                     farthest = std::max(farthest, glm::length(v - anchoredStart));
                 },
                 {0.0f, 20.0f}, 0.5f, 10, 1.0f);
    // A third of the way into the 0.5 s punches, where the values must be off their start.
    Frames(10);
    EXPECT_NE(node->LocalPosition(), position);
    EXPECT_NE(node->LocalRotation(), rotation);
    EXPECT_GT(farthest, 10.0f);
    // 31 frames in all, one beyond the 30 needed. The start values must come back exactly, so that
    // repeated punches don't make a node drift.
    Frames(21);
    EXPECT_EQ(node->LocalPosition(), position);
    EXPECT_EQ(node->LocalRotation(), rotation);
    EXPECT_EQ(anchored, anchoredStart);
}

TEST_F(NodeTween, ShakeStaysInsideItsStrengthAndEndsOnTheStart) {
    glm::vec2 anchored(120.0f, -40.0f);
    const glm::vec2 start = anchored;
    float furthest = 0.0f;
    TweenHandle shake =
        Tween::Shake([&] { return anchored; }, [&](glm::vec2 p) { anchored = p; }, 0.5f,
                     glm::vec2(5.0f), 10, 90.0f, false, true)
            .SetEase(Ease::InExpo)
            .SetDelay(0.5f)
            .OnUpdate([&] { furthest = std::max(furthest, glm::distance(anchored, start)); });
    // Half a second of delay plus half a second of shaking.
    Frames(60);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(anchored, start);
    EXPECT_GT(furthest, 0.5f);
    // The strength holds per axis, so the farthest point is a corner at 5 * sqrt(2), about 7.07,
    // plus a little for rounding.
    EXPECT_LE(furthest, 5.0f * std::sqrt(2.0f) + 1e-4f);
}

TEST_F(NodeTween, ShakeSnappingGivesWholeNumbers) {
    // The start is made of whole numbers; from a fractional start, snapping alone would not say
    // what the end should look like.
    glm::vec3 p(3.0f, 4.0f, 5.0f);
    bool whole = true;
    Tween::Shake([&] { return p; }, [&](glm::vec3 v) { p = v; }, 0.5f, glm::vec3(6.0f), 20, 90.0f,
                 true)
        .OnUpdate([&] {
            for (int i = 0; i < 3; ++i)
                whole = whole && p[i] == std::round(p[i]);
        });
    Frames(31);
    EXPECT_TRUE(whole);
    EXPECT_EQ(p, glm::vec3(3.0f, 4.0f, 5.0f));
}

TEST_F(NodeTween, EndlessYoyoRotationShakeTurnsOnlyAboutItsAxisAndEndsOnTheStart) {
    node->SetLocalEulerAngles({0, 0, 5});
    const glm::quat start = node->LocalRotation();
    float maxRoll = 0.0f;
    TweenHandle shake = Tween::DoShakeRotation(*node, 2.0f, {0, 0, 10}, 10, 90.0f, true)
                            .SetEase(Ease::InBounce, 0.95f)
                            .SetLoops(-1, LoopType::Yoyo)
                            .OnUpdate([&] {
                                // The turn relative to the start, which takes out the 5 degrees of
                                // roll the node began with.
                                const glm::quat d = glm::inverse(start) * node->LocalRotation();
                                glm::vec3 e = engine::QuatToEuler(d);
                                // Euler angles may come back as 0 to 360, where a roll of -4 reads
                                // as 356. Folding them to at most 180 keeps small negative swings
                                // small.
                                for (int i = 0; i < 3; ++i)
                                    if (e[i] > 180.0f)
                                        e[i] -= 360.0f;
                                EXPECT_NEAR(e.x, 0.0f, 1e-3f);
                                EXPECT_NEAR(e.y, 0.0f, 1e-3f);
                                maxRoll = std::max(maxRoll, std::abs(e.z));
                            });
    Frames(120);  // one cycle: back at the start
    EXPECT_NEAR(std::abs(glm::dot(node->LocalRotation(), start)), 1.0f, 1e-6f);
    // Halfway through the way back, with the endless tween still active.
    Frames(60);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_GT(maxRoll, 2.0f);
    EXPECT_LE(maxRoll, 10.0f + 1e-3f);
    // The tween would never end alone, and its callback refers to locals of this test.
    shake.Kill();
}

TEST_F(NodeTween, SeededRunsShakeTheSameWay) {
    // A run gets its own App because the seed is part of the config. The variables are declared
    // after the App and the result is returned by value, so nothing refers to them afterwards.
    auto run = [](std::uint64_t seed) {
        engine::AppConfig config;
        config.seed = seed;
        engine::App app(config);
        glm::vec3 p(0.0f);
        glm::vec3 sample(0.0f);
        Tween::Shake([&] { return p; }, [&](glm::vec3 v) { p = v; }, 1.0f, glm::vec3(1.0f));
        // Stops at 20 of the 60 frames. A finished shake is back at its start, so runs with
        // different seeds would then look equal.
        for (int i = 0; i < 20; ++i)
            app.Tick(app.FrameStep());
        sample = p;
        return sample;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
