#pragma once

#include <vector>

#include "velmora/course/routes/RacingLine.h"
#include "velmora/levels/LevelData.h"

namespace velmora {

// What a racer looks for on its way down the course.
struct RouteWish {
    float startX = 0.0f;  // where the racer stands at the start (world)
    float startZ = 0.0f;
    float margin = 1.0f;     // kept from a roof's side
    float maxSlope = 0.25f;  // sideways per unit forward: the steering cone, with room to spare
    bool avoidObstacles = false;
    float obstacleMargin = 0.9f;  // kept from an obstacle's solid ground
    float boostReward = 0.0f;     // for running through a boost pad
    float launchReward = 0.0f;    // for running over a trampoline on a roof
    float centreWeight = 0.02f;  // per unit run, for (offset from the roof's middle / half width)²
    float sideWeight = 0.01f;    // per unit moved sideways
    // Per finish trampoline, what scoring there is worth; empty: any of them will do.
    std::vector<float> padRewards;
    // Per platform, an extra cost per unit run on it (a racer's taste for one branch).
    std::vector<float> roofBias;
};

struct Route {
    RacingLine line;
    bool feasible = false;  // stays on the roofs (and clear of obstacles when asked)
    int pad = -1;           // the finish trampoline it ends on
    float cost = 0.0f;
};

// Plans a line from the start to the finish trampolines on a grid along z: on a roof the
// line stays on it, over a gap it holds its course (a racer in the air cannot turn its
// flight), and it turns no faster than the steering lets a racer turn.
class RoutePlanner {
  public:
    // Pieces as areas in world coordinates.
    struct Area {
        float x0, x1, z0, z1;
        bool Holds(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };
    struct Areas {
        std::vector<Area> obstacles, boosts, launches;
    };

    // Keeps room for plans on this level, which must outlive it.
    explicit RoutePlanner(const LevelData& level);
    // Plans into `route`, reusing its room and the planner's: once a plan from the start
    // has been made, later ones (from a racer brought back after a fall) allocate nothing.
    void Plan(const RouteWish& wish, Route& route);

    static constexpr float kStepZ = 1.0f;
    static constexpr float kStepX = 0.25f;
    // How far before the finish row the line runs straight on its pad.
    static constexpr float kPadRunIn = 4.0f;

    // A single plan.
    static Route Plan(const LevelData& level, const RouteWish& wish);

    // The finish trampolines' centres (world x) and the row's z.
    static std::vector<float> PadXs(const LevelData& level);
    static float PadRowZ(const LevelData& level);
    // How far from a pad's centre a racer still goes through it.
    static float PadHalfWidth(const LevelData& level);

  private:
    const LevelData& level_;
    std::vector<float> pads_;
    float xMin_ = 0.0f, xMax_ = 0.0f;
    Areas course_;
    std::vector<float> here_, best_, next_;
    std::vector<char> airborne_;
    std::vector<int> from_;
};

}  // namespace velmora
