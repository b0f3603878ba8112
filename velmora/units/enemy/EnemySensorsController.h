#pragma once

#include "velmora/units/base/UnitSensorsController.h"

namespace velmora {

class EnemySensorsController : public UnitSensorsController {
  public:
    using UnitSensorsController::UnitSensorsController;
};

}  // namespace velmora
