#pragma once

#include <glm/vec3.hpp>

namespace velmora {

// Implemented by a racer's ball; a hoop calls it when the ball passes through its ring.
class IUnitBallHoopHit {
  public:
    virtual ~IUnitBallHoopHit() = default;

    // downDirection: unit vector pointing down through the ring.
    virtual void OnBallHoopHit(const glm::vec3& downDirection) = 0;
};

}  // namespace velmora
