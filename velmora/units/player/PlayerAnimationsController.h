/*
 * Extends the shared animation reset with the player's own idle range.
 */
#pragma once

#include "velmora/units/base/UnitAnimationsController.h"

namespace velmora {

class PlayerAnimationsController : public UnitAnimationsController {
  public:
    void ResetData() override;
};

}  // namespace velmora
