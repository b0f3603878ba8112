#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, SameSeedSameStream) {
    Random::InitState(7);
    std::vector<float> a;
    for (int i = 0; i < 50; ++i)
        a.push_back(Random::Value());
    Random::InitState(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a[static_cast<std::size_t>(i)], Random::Value());
    // a[0] is the first draw after seed 7, so a different seed has to show at once, not some draws
    // later.
    Random::InitState(8);
    EXPECT_NE(a[0], Random::Value());
}

TEST(RandomTest, RangesStayInsideAndReachTheirBounds) {
    Random::InitState(1);
    std::set<int> inclusive, exclusive;
    // Both start on the wrong side of the range, so the first sample replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 20000; ++i) {
        const int a = Random::RangeInclusive(-2, 2);
        ASSERT_GE(a, -2);
        ASSERT_LE(a, 2);
        inclusive.insert(a);
        const int b = Random::RangeExclusive(0, 3);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 3);
        exclusive.insert(b);
        const float f = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(inclusive.size(), 5u);
    EXPECT_EQ(exclusive.size(), 3u);
    // The range is 4 wide and each tail 0.01, or 1/400 of it: about 50 of 20000 even draws land
    // there.
    EXPECT_LT(lo, -1.49f);
    EXPECT_GT(hi, 2.49f);
    EXPECT_EQ(Random::RangeExclusive(4, 4), 4);  // empty range gives its lower bound
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, DiscAndSpherePoints) {
    Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec2 d = Random::InsideUnitCircle();
        ASSERT_LE(d.x * d.x + d.y * d.y, 1.0f + 1e-6f);
        const glm::vec3 s = Random::OnUnitSphere();
        ASSERT_NEAR(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 1.0f, 1e-5f);
    }
}

// A point's coordinates are drawn x first: the stream gives the same points whichever
// order a compiler evaluates constructor arguments in.
TEST(RandomTest, PointsDrawTheirCoordinatesInOrder) {
    Random::InitState(11);
    glm::vec2 disc;
    do {
        disc.x = Random::Range(-1.0f, 1.0f);
        disc.y = Random::Range(-1.0f, 1.0f);
    } while (disc.x * disc.x + disc.y * disc.y > 1.0f);
    glm::vec3 ball;
    do {
        ball.x = Random::Range(-1.0f, 1.0f);
        ball.y = Random::Range(-1.0f, 1.0f);
        ball.z = Random::Range(-1.0f, 1.0f);
    } while (ball.x * ball.x + ball.y * ball.y + ball.z * ball.z > 1.0f);
    Random::InitState(11);
    const glm::vec2 d = Random::InsideUnitCircle();
    const glm::vec3 b = Random::InsideUnitSphere();
    EXPECT_EQ(d.x, disc.x);
    EXPECT_EQ(d.y, disc.y);
    EXPECT_EQ(b.x, ball.x);
    EXPECT_EQ(b.y, ball.y);
    EXPECT_EQ(b.z, ball.z);
}

TEST(RandomTest, PerlinNoiseIsSmoothAndInUnitRange) {
    float lo = 1, hi = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 50; ++y) {
            const float fx = x * 0.173f, fy = y * 0.311f;
            const float n = Random::PerlinNoise(fx, fy);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            // A step of 0.001 in x may change the value by less than 0.01, so a jump at a cell
            // border fails here.
            ASSERT_LT(std::abs(n - Random::PerlinNoise(fx + 0.001f, fy)), 0.01f);
        }
    }
    EXPECT_LT(lo, 0.3f);  // it actually varies
    EXPECT_GT(hi, 0.7f);
}

}  // namespace
