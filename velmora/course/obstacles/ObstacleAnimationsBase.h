#pragma once

#include "engine/core/Component.h"

namespace velmora {

// Base of obstacles that move by themselves.
class ObstacleAnimationsBase : public engine::Component {
  public:
    void Awake() final { InitData(); }

    virtual void InitData() {}
    virtual void StartAnimations() = 0;
    virtual void StopAnimations() = 0;

    // A random duration within ±20 % of the given one, so neighbours run out of step.
    float GetRandomAnimationDuration(float currentDuration) const;
};

}  // namespace velmora
