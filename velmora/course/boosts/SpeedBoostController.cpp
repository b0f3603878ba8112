/*
 * Passes a taken pad on to its racer's boosts controller, if there is one.
 */
#include "velmora/course/boosts/SpeedBoostController.h"

#include "velmora/units/base/UnitBoostsController.h"

namespace velmora {

void SpeedBoostController::OnBoostActivate() {
    if (unitBoostsController)
        unitBoostsController->ActivateSpeedBoost();
}

}  // namespace velmora
