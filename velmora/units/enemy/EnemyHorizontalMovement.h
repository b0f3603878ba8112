#pragma once

#include "velmora/units/base/UnitHorizontalMovement.h"

namespace velmora {

// A bot's steering value is scaled by its turning factor and the frame time.
class EnemyHorizontalMovement : public UnitHorizontalMovement {
  public:
    void MoveHorizontal(float direction) override;
    const glm::vec3& RotationFromDirection() const { return rotationFromDirection; }

  private:
    glm::vec3 rotationFromDirection{0.0f};
};

}  // namespace velmora
