#include "velmora/units/base/UnitDeathTrigger.h"

#include "engine/core/Node.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitSensorsController.h"

namespace velmora {

void UnitDeathTrigger::Awake() {
    unitController = GetNode().GetComponent<UnitController>();
    unitSensorsController = GetNode().GetComponent<UnitSensorsController>();
    Own(unitController->UnitOnRespawn.Connect(this, &UnitDeathTrigger::ResetData));
    canUpdate = true;
    StartRoutine(StartUpdateDieHeight());
}

engine::Routine UnitDeathTrigger::StartUpdateDieHeight() {
    while (true) {
        if (canUpdate && GetNode().Position().y <= dieYPosition && !unitController->IsHit() &&
            !unitController->IsDead()) {
            // Disarm and close the sensors before reporting, so that no ray or collision adds a
            // landing or crash to this death.
            canUpdate = false;
            unitSensorsController->CloseSensor();
            unitController->UnitDead();
        }
        co_await engine::NextFrame();
    }
}

}  // namespace velmora
