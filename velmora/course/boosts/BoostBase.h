#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class Collider;
}
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

class BoostAnimationsBase;
class UnitBoostsController;

// What a boost pad is built with: its trigger.
struct BoostRefs {
    engine::Required<corvane::TriggerEnterListener*> triggerEnterListener;
};

// A pad that the first racer to touch takes for the rest of the level.
class BoostBase : public engine::Component, public BoostRefs {
  public:
    using Refs = BoostRefs;
    explicit BoostBase(Refs refs) : Refs(std::move(refs)) {}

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
