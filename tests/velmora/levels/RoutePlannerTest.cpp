#include <gtest/gtest.h>

#include <cmath>

#include "velmora/levels/LevelFile.h"
#include "velmora/levels/RoutePlanner.h"

namespace velmora {
namespace {

// A start roof at x 0, a building roof shifted to the right with a billboard on its
// middle and a boost off to its left, and a finish row of three pads, the best on the left.
LevelData Course(float roofX = 3.0f) {
    return LevelFile::Parse(
        nlohmann::json::parse(R"({
      "name": "Plan", "startGameState": "Menu", "fadePrefab": "AlphaFade", "amountEnemies": 0,
      "camera": {"fieldOfView": 60, "xFollowSpeed": 5, "yFollowSpeed": 3, "zFollowSpeed": 8},
      "platforms": [
        {"prefab": "Start Platform", "position": [0, 0, 0], "size": [12, 20], "respawnPoint": [0, 1, 2],
         "spawnPoints": [[0, 0, -3]]},
        {"prefab": "Building Platform", "position": [)" +
                              std::to_string(roofX) +
                              R"(, 0, 34], "size": [10, 40], "respawnPoint": [0, 1, -15],
         "pieces": [{"prefab": "Billboard", "position": [0, 0, 4]},
                    {"prefab": "Speed Boost", "position": [-3, 1, -6]}]},
        {"prefab": "Finish Platform", "position": [0, 0, 76], "size": [20, 36], "respawnPoint": [0, 1, -15],
         "minDistance": 0.8, "trampolineSpacing": 3.2, "trampolineZ": 14, "landingDistance": 12,
         "trampolines": [{"winMultiplier": 10, "hoopHeight": 5}, {"winMultiplier": 2, "hoopHeight": 3},
                         {"winMultiplier": 3, "hoopHeight": 3.5}],
         "finishSpawnPoints": [[0, 0, 15]]}
      ]})"),
        "plan.json");
}

RouteWish From(float x, float z) {
    RouteWish w;
    w.startX = x;
    w.startZ = z;
    return w;
}

bool OnRoof(const LevelData& level, float x, float z) {
    for (const auto& p : level.platforms)
        if (std::fabs(z - p.position.z) <= p.size.y * 0.5f &&
            std::fabs(x - p.position.x) <= p.size.x * 0.5f)
            return true;
    return false;
}

TEST(RoutePlanner, TheLineStaysOnTheRoofsAndTurnsNoFasterThanTheSteeringAllows) {
    const LevelData level = Course();
    RouteWish wish = From(0.0f, -3.0f);
    const Route route = RoutePlanner::Plan(level, wish);
    ASSERT_TRUE(route.feasible);
    const RacingLine& line = route.line;
    for (std::size_t i = 0; i < line.xs.size(); ++i) {
        const float z = line.z0 + line.dz * static_cast<float>(i);
        bool roofHere = false;
        for (const auto& p : level.platforms)
            roofHere = roofHere || std::fabs(z - p.position.z) <= p.size.y * 0.5f;
        if (roofHere) {
            EXPECT_TRUE(OnRoof(level, line.xs[i], z)) << "off the roofs at z " << z;
        }
        if (i > 0) {
            EXPECT_LE(std::fabs(line.xs[i] - line.xs[i - 1]), wish.maxSlope * line.dz + 1e-4f);
        }
    }
    // Over the gap to the shifted roof the line holds its course: no turning in the air.
    const float gapBegin = 10.0f, gapEnd = 14.0f;
    EXPECT_NEAR(line.X(gapBegin + 0.5f), line.X(gapEnd - 0.5f), 1e-4f);
}

TEST(RoutePlanner, WishesSteerTheLine) {
    const LevelData level = Course();
    const float billboardX = 3.0f, billboardZ = 38.0f, boostX = 0.0f, boostZ = 28.0f;
    const auto pads = RoutePlanner::PadXs(level);
    ASSERT_EQ(pads.size(), 3u);

    struct Case {
        const char* what;
        bool avoid;
        float boost;
        std::vector<float> pads;
        bool throughBillboard;
        bool throughBoost;
        int pad;
    };
    const Case cases[] = {
        {"blind, no wishes: the middle of the roof, into the billboard",
         false,
         0.0f,
         {},
         true,
         false,
         -1},
        {"round the obstacle", true, 0.0f, {}, false, false, -1},
        {"round the obstacle, to the boost and the best pad",
         true,
         6.0f,
         {100, 20, 30},
         false,
         true,
         0},
        {"to the pad it is told is worth most", true, 0.0f, {10, 20, 300}, false, false, 2},
    };
    for (const Case& c : cases) {
        RouteWish wish = From(0.0f, -3.0f);
        wish.avoidObstacles = c.avoid;
        wish.boostReward = c.boost;
        wish.padRewards = c.pads;
        wish.centreWeight = 0.3f;
        const Route route = RoutePlanner::Plan(level, wish);
        ASSERT_TRUE(route.feasible) << c.what;
        EXPECT_EQ(std::fabs(route.line.X(billboardZ) - billboardX) < 2.1f + 0.35f,
                  c.throughBillboard)
            << c.what << ": x " << route.line.X(billboardZ);
        EXPECT_EQ(std::fabs(route.line.X(boostZ) - boostX) < 0.9f, c.throughBoost)
            << c.what << ": x " << route.line.X(boostZ);
        if (c.pad >= 0) {
            EXPECT_EQ(route.pad, c.pad) << c.what;
            EXPECT_NEAR(route.line.xs.back(), pads[static_cast<std::size_t>(c.pad)],
                        RoutePlanner::PadHalfWidth(level))
                << c.what;
        }
    }
}

TEST(RoutePlanner, ACourseNoLineCanFollowIsNotFeasible) {
    // The next roof lies so far aside that the steering cannot get there before the gap.
    const LevelData level = Course(60.0f);
    EXPECT_FALSE(RoutePlanner::Plan(level, From(0.0f, -3.0f)).feasible);
}

}  // namespace
}  // namespace velmora
