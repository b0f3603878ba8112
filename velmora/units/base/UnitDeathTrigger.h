#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace velmora {

class UnitController;
class UnitSensorsController;

// The fall check: a racer at or below the death height is dead, once per life.
class UnitDeathTrigger : public engine::Component {
  public:
    // Configured.
    float dieYPosition = -10.0f;

    bool CanUpdate() const { return canUpdate; }
    void StopUpdateDieHeight() { canUpdate = false; }

    void Awake() override;

  private:
    void ResetData() { canUpdate = true; }
    engine::Routine StartUpdateDieHeight();

    bool canUpdate = true;
    UnitController* unitController = nullptr;
    UnitSensorsController* unitSensorsController = nullptr;
};

}  // namespace velmora
