#pragma once

#include <utility>
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/course/obstacles/ObstacleAnimationsBase.h"

namespace engine {
class Node;
}

namespace velmora {

// What a one-fan vent is built with: its fan.
struct ObstacleVent2Refs {
    engine::Required<engine::Node*> vent1Transform;
};

// A rooftop vent with one fan turning for ever.
class ObstacleVent2 : public ObstacleAnimationsBase, public ObstacleVent2Refs {
  public:
    using Refs = ObstacleVent2Refs;
    explicit ObstacleVent2(Refs refs) : Refs(std::move(refs)) {}

    float duration1 = 2.0f;

    void InitData() override { StartAnimations(); }
    void StartAnimations() override;
    void StopAnimations() override {}
    void OnDestroy() override { vent1Tween.Kill(); }

  private:
    engine::TweenHandle vent1Tween;
};

}  // namespace velmora
