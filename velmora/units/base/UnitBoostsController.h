#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
}

namespace velmora {

class UnitForwardMovement;

// What a racer's boosts are built with: the streaks shown while one runs.
struct UnitBoostsRefs {
    engine::Required<engine::Node*> speedBoostVfxContainer;
};

// Receives boosts picked up on the course: a speed boost multiplies the drive by 1.4
// for speedBoostDuration seconds of real time; a new pickup restarts the time.
class UnitBoostsController : public engine::Component, public UnitBoostsRefs {
  public:
    using Refs = UnitBoostsRefs;
    explicit UnitBoostsController(Refs refs) : Refs(std::move(refs)) {}

    static constexpr float kSpeedBoost = 1.4f;

    // Configured.
    float speedBoostDuration = 0.5f;

    void ActivateSpeedBoost();
    bool IsBoosted() const;

    void Awake() override;

  private:
    void DeactivateSpeedBoost();

    engine::TweenHandle speedBoost;
    UnitForwardMovement* unitForwardMovement = nullptr;
};

}  // namespace velmora
