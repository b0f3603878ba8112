#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace velmora {

class IUnitForwardMovement;
class UnitController;
class UnitHorizontalMovement;

// A bot's brain: engages the drive after a short reaction delay once per activation, and
// ten times a second steers towards a target line that wanders smoothly as it advances.
class EnemyBrainController : public engine::Component {
  public:
    // Configured.
    float noiseScale = 0.05f;
    float noiseAmplitude = 3.0f;

    void StartReadInput() {
        onTouchDone = false;
        canUpdateInput = true;
    }
    void StopReadInput() { canUpdateInput = false; }
    void OnRespawnUnit();
    void RegenerateNoiseData();

    float GetNoiseDirection(float zPosition) const;
    float GetNoiseValues(float zPosition, float scale) const;

    bool OnTouchDone() const { return onTouchDone; }
    bool CanUpdateInput() const { return canUpdateInput; }
    float ReactionDelay() const { return waitToStartMoving; }
    float CurrentNoiseScale() const { return currentNoiseScale; }
    float RandomXNoiseOffset() const { return randomXNoiseOffset; }
    const glm::vec3& OnSpawnPlayerPosition() const { return onSpawnPlayerPosition; }
    float TargetRotation() const { return targetRotation; }

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine ReadInput();
    void GetInputData();
    void SetTargetRotation();

    float targetRotation = 0.0f;
    float touchXPosition = 0.0f;
    float randomXNoiseOffset = 0.0f;
    float currentNoiseScale = 0.0f;
    glm::vec3 onSpawnPlayerPosition{0.0f};
    bool onTouchDone = false;
    bool canUpdateInput = false;
    float waitToStartMoving = 0.1f;
    double updateDelay = 0.1;
    UnitController* unitController = nullptr;
    IUnitForwardMovement* unitForwardMovement = nullptr;
    UnitHorizontalMovement* unitHorizontalMovement = nullptr;
};

}  // namespace velmora
