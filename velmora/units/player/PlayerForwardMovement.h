#pragma once

#include "velmora/units/base/UnitForwardMovement.h"

namespace velmora {

// The player's drive also tells the follow camera its speed ratio.
class PlayerForwardMovement : public UnitForwardMovement {
  public:
    using UnitForwardMovement::UnitForwardMovement;

  protected:
    void OnStartForwardMoving() override {}
    void OnStopForwardMoving() override {}
    void CalculateForwardVelocitySpeed() override;
};

}  // namespace velmora
