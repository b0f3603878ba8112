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
    static constexpr float kStepZ = 1.0f;
    static constexpr float kStepX = 0.25f;
    // How far before the finish row the line runs straight on its pad.
    static constexpr float kPadRunIn = 4.0f;

    static Route Plan(const LevelData& level, const RouteWish& wish);

    // The finish trampolines' centres (world x) and the row's z.
    static std::vector<float> PadXs(const LevelData& level);
    static float PadRowZ(const LevelData& level);
    // How far from a pad's centre a racer still goes through it.
    static float PadHalfWidth(const LevelData& level);
};

}  // namespace velmora
