#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
}

namespace velmora {

class UnitForwardMovement;

// Receives boosts picked up on the course: a speed boost multiplies the drive by 1.4
// for speedBoostDuration seconds of real time; a new pickup restarts the time.
class UnitBoostsController : public engine::Component {
  public:
    static constexpr float kSpeedBoost = 1.4f;

    // Configured.
    float speedBoostDuration = 0.5f;
    engine::Node* speedBoostVfxContainer = nullptr;

    void ActivateSpeedBoost();
    bool IsBoosted() const;

    void Awake() override;

  private:
    void DeactivateSpeedBoost();

    engine::TweenHandle speedBoost;
    UnitForwardMovement* unitForwardMovement = nullptr;
};

}  // namespace velmora
