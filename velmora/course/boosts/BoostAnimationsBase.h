#pragma once

#include "engine/core/Component.h"

namespace velmora {

// Base of a pad's animations: idle while it waits, and its exit once taken.
class BoostAnimationsBase : public engine::Component {
  public:
    void Awake() final { InitData(); }
    virtual void RunActivationAnimations() = 0;

  protected:
    virtual void InitData() {}
    virtual void RunIdleAnimations() = 0;
};

}  // namespace velmora
