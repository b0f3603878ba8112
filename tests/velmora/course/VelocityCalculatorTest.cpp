/*
 * Checks the launch solver against arcs that can be worked out by hand, then against its own
 * flight formula. CalculateLaunchData turns an origin, a target, an apex height and a gravity into
 * a start velocity and a flight time, and PointAt flies that velocity so that a test can see where
 * it ends. The later tests feed in inputs with no true solution and count the log lines they
 * cause. A log capture hears what is logged after it is made, so it stands before the call it
 * judges.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "velmora/course/trampolines/VelocityCalculator.h"

namespace velmora {
namespace {

// Inputs and the exact answer expected for them; height is measured up from the origin, not from
// the world's zero.
struct LaunchCase {
    const char* name;
    glm::vec3 origin, target;
    float height;
    float timeToTarget;
    glm::vec3 velocity;
};

TEST(VelocityCalculator, ExactBallisticExamples) {
    // Under gravity -10 an apex 5 up needs sqrt(2 * 10 * 5) = 10 upwards and 1 s of climb. The
    // level target then falls 5 in 1 s, so 10 forward in 2 s is 5 per second. The lower one falls
    // from 20 to 0 in 2 s, so 12 in 3 s is 4. Whole numbers like these allow exact comparison.
    const LaunchCase cases[] = {
        {"level target", {0, 0, 0}, {0, 0, 10}, 5.0f, 2.0f, {0, 10, 5}},
        {"target below", {0, 15, 0}, {0, 0, 12}, 5.0f, 3.0f, {0, 10, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto launch =
            VelocityCalculator::CalculateLaunchData(c.origin, c.target, c.height, -10.0f);
        EXPECT_EQ(launch.TimeToTarget(), c.timeToTarget);
        EXPECT_EQ(launch.InitialVelocity().x, c.velocity.x);
        EXPECT_EQ(launch.InitialVelocity().y, c.velocity.y);
        EXPECT_EQ(launch.InitialVelocity().z, c.velocity.z);
    }
}

TEST(VelocityCalculator, TargetAtApexArrivesAtTheTop) {
    // The target's height equals the apex, so the fall takes no time and only the 1 s climb is
    // left: 10 forward in 1 s gives z = 10.
    const auto launch =
        VelocityCalculator::CalculateLaunchData({0, 0, 0}, {0, 5, 10}, 5.0f, -10.0f);
    EXPECT_FLOAT_EQ(launch.TimeToTarget(), 1.0f);
    EXPECT_FLOAT_EQ(launch.InitialVelocity().z, 10.0f);
    const glm::vec3 end = VelocityCalculator::PointAt({0, 0, 0}, launch.InitialVelocity(), -10.0f,
                                                      launch.TimeToTarget());
    EXPECT_NEAR(glm::distance(end, glm::vec3(0, 5, 10)), 0.0f, 1e-4f);
}

TEST(VelocityCalculator, DifferentOriginsReachTheSameTarget) {
    // Each origin is at most 1.6 below the target, well under the apex height of 6, so every
    // launch has a true solution.
    const glm::vec3 target(1.5f, 2.0f, 40.0f);
    const glm::vec3 origins[] = {{0, 0.5f, 30}, {-1.2f, 0.6f, 29.2f}, {1.4f, 0.4f, 30.8f}};
    const float g = -9.81f;
    glm::vec3 first{0.0f};
    for (std::size_t i = 0; i < std::size(origins); ++i) {
        const auto launch = VelocityCalculator::CalculateLaunchData(origins[i], target, 6.0f, g);
        if (i == 0)
            first = launch.InitialVelocity();
        else
            EXPECT_GT(glm::distance(first, launch.InitialVelocity()), 0.01f);
        // The apex lies the requested height above the launch point.
        const float tUp = launch.InitialVelocity().y / -g;
        EXPECT_NEAR(VelocityCalculator::PointAt(origins[i], launch.InitialVelocity(), g, tUp).y,
                    origins[i].y + 6.0f, 1e-3f);
        const glm::vec3 end = VelocityCalculator::PointAt(origins[i], launch.InitialVelocity(), g,
                                                          launch.TimeToTarget());
        EXPECT_NEAR(glm::distance(end, target), 0.0f, 1e-3f);
    }
}

struct BrokenCase {
    const char* name;
    glm::vec3 target;
    float height, gravity;
};

// Broken preconditions still give a finite launch towards the target, and say so once.
TEST(VelocityCalculator, BrokenPreconditionsGiveAFiniteLaunchAndOneWarning) {
    const glm::vec3 origin(0, 0, 0);
    // The target at y = 8 can't be met by an arc that tops out at 5, and the one at -2 lies above
    // an apex of -3. The other rows break the height or the gravity itself.
    const BrokenCase cases[] = {
        {"target above the apex", {0, 8, 10}, 5.0f, -10.0f},
        {"zero height", {0, 0, 10}, 0.0f, -10.0f},
        {"negative height", {0, -2, 10}, -3.0f, -10.0f},
        {"NaN height", {0, 0, 10}, NAN, -10.0f},
        {"zero gravity", {0, 0, 10}, 5.0f, 0.0f},
        {"upward gravity", {0, 0, 10}, 5.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one below belongs to that case alone.
        engine::LogCapture log;
        const auto launch =
            VelocityCalculator::CalculateLaunchData(origin, c.target, c.height, c.gravity);
        const glm::vec3 v = launch.InitialVelocity();
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        ASSERT_TRUE(std::isfinite(launch.TimeToTarget()));
        EXPECT_GT(launch.TimeToTarget(), 0.0f);
        EXPECT_GT(v.z, 0.0f) << "still towards the target";
        EXPECT_EQ(log.CountContaining("launch"), 1u);
        // Zero and upward gravity are left out, because no arc with a falling half exists under
        // them to be checked.
        if (c.gravity < 0.0f) {
            // Under the real gravity the arc still ends on the target.
            const glm::vec3 end =
                VelocityCalculator::PointAt(origin, v, c.gravity, launch.TimeToTarget());
            EXPECT_NEAR(glm::distance(end, c.target), 0.0f, 1e-3f);
        }
    }
}

TEST(VelocityCalculator, SoundPreconditionsLogNothing) {
    engine::LogCapture log;
    // A target exactly at the apex is the limit that still counts as sound, so it must not warn.
    VelocityCalculator::CalculateLaunchData({0, 0, 0}, {0, 5, 10}, 5.0f, -10.0f);
    VelocityCalculator::CalculateLaunchData({0, 0, 0}, {0, -5, 10}, 1.0f, -9.81f);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace velmora
