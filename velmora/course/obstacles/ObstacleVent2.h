#pragma once

#include "engine/tween/TweenHandle.h"
#include "velmora/course/obstacles/ObstacleAnimationsBase.h"

namespace engine {
class Node;
}

namespace velmora {

// A rooftop vent with one fan turning for ever.
class ObstacleVent2 : public ObstacleAnimationsBase {
  public:
    engine::Node* vent1Transform = nullptr;
    float duration1 = 2.0f;

    void InitData() override { StartAnimations(); }
    void StartAnimations() override;
    void StopAnimations() override {}
    void OnDestroy() override { vent1Tween.Kill(); }

  private:
    engine::TweenHandle vent1Tween;
};

}  // namespace velmora
