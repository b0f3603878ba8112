#pragma once

namespace engine {
class Node;
}

namespace velmora {

// What the arc preview of a trampoline needs.
class IDrawTrajectoryData {
  public:
    virtual ~IDrawTrajectoryData() = default;
    virtual float TrajectoryHeight() const = 0;
    virtual float PointsHeight() const = 0;
    virtual engine::Node* TargetLanding() const = 0;
};

}  // namespace velmora
