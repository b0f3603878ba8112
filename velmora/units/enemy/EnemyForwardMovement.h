#pragma once

#include "velmora/units/base/UnitForwardMovement.h"

namespace velmora {

// A bot's drive: its move force is drawn once, between 0.7 and 1.1 of the configured one.
class EnemyForwardMovement : public UnitForwardMovement {
  protected:
    void InitData() override;
    void OnStartForwardMoving() override {}
    void OnStopForwardMoving() override {}
};

}  // namespace velmora
