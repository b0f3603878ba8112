/*
 * Holds two optional fans and their tween handles. The base class's Awake calls InitData, which
 * starts the spin at once.
 */
#pragma once

#include "engine/tween/TweenHandle.h"
#include "velmora/course/obstacles/ObstacleAnimationsBase.h"

namespace engine {
class Node;
}

namespace velmora {

// A rooftop vent with two fans turning for ever.
class ObstacleVent1 : public ObstacleAnimationsBase {
  public:
    engine::Node* vent1Transform = nullptr;
    engine::Node* vent2Transform = nullptr;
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
