#pragma once

#include "engine/core/Component.h"

namespace velmora {

class IUnitForwardMovement;
class UnitController;
class UnitHorizontalMovement;

// One finger drives the player's racer: touching engages the drive, lifting releases it,
// and the finger's sideways offset from where it went down steers.
class PlayerInputController : public engine::Component {
  public:
    void StartReadInput() {
        onTouchDone = false;
        canUpdateInput = true;
    }
    void StopReadInput() { canUpdateInput = false; }

    bool OnTouchDone() const { return onTouchDone; }
    bool CanUpdateInput() const { return canUpdateInput; }
    float TargetRotation() const { return targetRotation; }

    void Awake() override;
    void Update() override;

  private:
    void ReadInput();

    float targetRotation = 0.0f;
    float touchXPosition = 0.0f;
    bool onTouchDone = false;
    bool canUpdateInput = false;
    IUnitForwardMovement* unitForwardMovement = nullptr;
    UnitController* unitController = nullptr;
    UnitHorizontalMovement* unitHorizontalMovement = nullptr;
};

}  // namespace velmora
