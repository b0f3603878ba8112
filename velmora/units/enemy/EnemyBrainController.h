#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "velmora/units/enemy/BotSkill.h"

namespace velmora {

class IUnitForwardMovement;
class UnitController;
class UnitHorizontalMovement;

// A bot's brain: engages the drive after a short reaction delay once per activation, and
// ten times a second steers towards a target line that wanders smoothly as it advances.
// With a skill that knows the course, it also picks a finish trampoline of its own near the
// end and now and then swerves off its line on a building roof.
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
    // Where the bot steers at z: the wandering line, bent towards its finish trampoline
    // near the end and pushed aside while a mistake lasts.
    float TargetLineX(float zPosition);

    // Before the race: the bot's skill, and its move force redrawn within the skill's range.
    void SetSkill(const BotSkill& value);
    const BotSkill& Skill() const { return skill; }
    int FinishSlot() const { return finishSlot; }
    bool MakingMistake() const;
    int MistakesMade() const { return mistakesMade; }
    float GetNoiseValues(float zPosition, float scale) const;

    bool OnTouchDone() const { return onTouchDone; }
    bool CanUpdateInput() const { return canUpdateInput; }
    float ReactionDelay() const { return waitToStartMoving; }
    float CurrentNoiseScale() const { return currentNoiseScale; }
    float RandomXNoiseOffset() const { return randomXNoiseOffset; }
    const glm::vec3& OnSpawnPlayerPosition() const { return onSpawnPlayerPosition; }
    float TargetRotation() const { return targetRotation; }

    void Awake() override;

  private:
    engine::Routine ReadInput();
    void GetInputData();
    void SetTargetRotation();
    void UpdateMistake(float z);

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

    BotSkill skill;
    int finishSlot = -1;
    int lastRoof = -1;
    bool mistakePending = false;
    float mistakeAtZ = 0.0f;
    float mistakeOffset = 0.0f;
    double mistakeEnd = -1.0;
    int mistakesMade = 0;
    const RacingLine* line = nullptr;  // held by `skill`
};

}  // namespace velmora
