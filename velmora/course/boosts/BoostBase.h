#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

class BoostAnimationsBase;
class UnitBoostsController;

// A pad that the first racer to touch takes for the rest of the level.
class BoostBase : public engine::Component {
  public:
    corvane::TriggerEnterListener* triggerEnterListener = nullptr;

    bool CanActivateBoost() const { return canActivateBoost; }

    void Awake() final { InitData(); }

  protected:
    virtual void InitData();
    virtual void OnBoostActivate() = 0;

    bool canActivateBoost = true;
    UnitBoostsController* unitBoostsController = nullptr;
    BoostAnimationsBase* boostAnimationsBase = nullptr;

  private:
    void OnUnitEnter(engine::Collider& other);
};

}  // namespace velmora
