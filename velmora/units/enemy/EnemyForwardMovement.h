#pragma once

#include "velmora/units/base/UnitForwardMovement.h"

namespace velmora {

// A bot's drive: its move force is drawn once, between 0.7 and 1.1 of the configured one
// unless the race's bot skill gives another range.
class EnemyForwardMovement : public UnitForwardMovement {
  public:
    using UnitForwardMovement::UnitForwardMovement;

    // Moves the drawn force into another range of shares of the configured force, keeping
    // where it fell within the range.
    void SetSpeedRange(float minShare, float maxShare);

  protected:
    void InitData() override;
    void OnStartForwardMoving() override {}
    void OnStopForwardMoving() override {}

  private:
    float configuredMoveForce = 0.0f;
    float drawnShare = 0.0f;  // 0..1 within the range
};

}  // namespace velmora
