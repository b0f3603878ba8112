#pragma once

#include "velmora/units/base/UnitSensorsController.h"

namespace velmora {

class PlayerSensorsController : public UnitSensorsController {
  public:
    using UnitSensorsController::UnitSensorsController;
};

}  // namespace velmora
