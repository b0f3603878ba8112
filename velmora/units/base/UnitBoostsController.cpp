#include "velmora/units/base/UnitBoostsController.h"

#include "engine/core/Node.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/units/base/UnitForwardMovement.h"

namespace velmora {

void UnitBoostsController::Awake() {
    unitForwardMovement = GetNode().GetComponent<UnitForwardMovement>();
    if (speedBoostVfxContainer)
        speedBoostVfxContainer->SetActive(false);
}

void UnitBoostsController::ActivateSpeedBoost() {
    // The earlier timer must go first, or it would cut the new boost short: with 0.5 s boosts
    // taken at 0 and 0.3 s, the speed now drops at 0.8 s, not 0.5 s.
    speedBoost.Kill();
    if (speedBoostVfxContainer)
        speedBoostVfxContainer->SetActive(true);
    unitForwardMovement->SetBoostSpeed(kSpeedBoost);
    GameSounds::PlayAt(GameSound::Boost, GetNode().Position());
    speedBoost = engine::Tween::DelayedCall(speedBoostDuration, [this] {
                     DeactivateSpeedBoost();
                 }).SetTarget(this);
}

bool UnitBoostsController::IsBoosted() const {
    // A factor of 1 means no boost. Before Awake has found the movement component the answer is
    // false.
    return unitForwardMovement && unitForwardMovement->BoostSpeed() != 1.0f;
}

void UnitBoostsController::DeactivateSpeedBoost() {
    unitForwardMovement->SetBoostSpeed(1.0f);
    if (speedBoostVfxContainer)
        speedBoostVfxContainer->SetActive(false);
}

}  // namespace velmora
