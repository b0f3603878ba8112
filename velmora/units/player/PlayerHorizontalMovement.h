#pragma once

#include "velmora/units/base/UnitHorizontalMovement.h"

namespace velmora {

// The player's steering value maps straight to a yaw.
class PlayerHorizontalMovement : public UnitHorizontalMovement {
  public:
    void MoveHorizontal(float direction) override;
    const glm::vec3& RotationFromDirection() const { return rotationFromDirection; }

  private:
    glm::vec3 rotationFromDirection{0.0f};
};

}  // namespace velmora
