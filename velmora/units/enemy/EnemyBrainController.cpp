#include "velmora/units/enemy/EnemyBrainController.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "velmora/interfaces/IUnitForwardMovement.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitHorizontalMovement.h"

namespace velmora {

void EnemyBrainController::Awake() {
    unitController = GetNode().GetComponent<UnitController>();
    unitForwardMovement = GetNode().GetComponent<IUnitForwardMovement>();
    unitHorizontalMovement = GetNode().GetComponent<UnitHorizontalMovement>();
    unitController->UnitOnRespawn.Add(this, &EnemyBrainController::OnRespawnUnit);
    waitToStartMoving = engine::Random::Range(0.1f, 0.2f);
    onTouchDone = false;
    canUpdateInput = false;
    OnRespawnUnit();
    StartRoutine(ReadInput());
}

void EnemyBrainController::OnDestroy() {
    if (unitController)
        unitController->UnitOnRespawn.RemoveOwner(this);
}

void EnemyBrainController::OnRespawnUnit() {
    onSpawnPlayerPosition = GetNode().Position();
    RegenerateNoiseData();
}

void EnemyBrainController::RegenerateNoiseData() {
    randomXNoiseOffset = engine::Random::Range(0.1f, 100.0f);
    currentNoiseScale = engine::Random::Range(0.9f * noiseScale, 1.1f * noiseScale);
}

float EnemyBrainController::GetNoiseValues(float z, float scale) const {
    const float n = engine::Random::PerlinNoise(randomXNoiseOffset, z * scale);
    const float wander = noiseAmplitude * (2.0f * n - 1.0f);
    const float t = std::clamp((z - onSpawnPlayerPosition.z) / 35.0f, 0.0f, 1.0f);
    return glm::mix(onSpawnPlayerPosition.x, wander, t);
}

float EnemyBrainController::GetNoiseDirection(float z) const {
    return GetNoiseValues(z, currentNoiseScale) - GetNode().Position().x;
}

void EnemyBrainController::GetInputData() {
    touchXPosition = GetNoiseDirection(GetNode().Position().z);
}

void EnemyBrainController::SetTargetRotation() {
    GetInputData();
    targetRotation = touchXPosition;
    unitHorizontalMovement->MoveHorizontal(touchXPosition);
}

engine::Routine EnemyBrainController::ReadInput() {
    co_await engine::Seconds(waitToStartMoving);
    while (true) {
        if (!canUpdateInput) {
            co_await engine::Seconds(updateDelay);
            continue;
        }
        if (!onTouchDone && !unitController->IsJumping()) {
            onTouchDone = true;
            co_await engine::Seconds(waitToStartMoving);
            unitForwardMovement->StartMoveForward();
        }
        SetTargetRotation();
        co_await engine::Seconds(updateDelay);
    }
}

}  // namespace velmora
