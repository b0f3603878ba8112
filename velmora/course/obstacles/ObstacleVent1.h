#pragma once

#include <utility>
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/course/obstacles/ObstacleAnimationsBase.h"

namespace engine {
class Node;
}

namespace velmora {

// What a two-fan vent is built with: its fans.
struct ObstacleVent1Refs {
    engine::Required<engine::Node*> vent1Transform;
    engine::Required<engine::Node*> vent2Transform;
};

// A rooftop vent with two fans turning for ever.
class ObstacleVent1 : public ObstacleAnimationsBase, public ObstacleVent1Refs {
  public:
    using Refs = ObstacleVent1Refs;
    explicit ObstacleVent1(Refs refs) : Refs(std::move(refs)) {}

    // Centre of the random range for one full turn: 2.0 becomes 1.6 to 2.4 at start.
    float duration1 = 2.0f;
    float duration2 = 2.0f;

    void InitData() override { StartAnimations(); }
    void StartAnimations() override;
    void StopAnimations() override {}
    void OnDestroy() override;

  private:
    engine::TweenHandle vent1Tween;
    engine::TweenHandle vent2Tween;
};

}  // namespace velmora
