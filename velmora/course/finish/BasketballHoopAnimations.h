#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace velmora {

// The hoop's label pop-up and pulse, and its shudder when a ball goes in.
class BasketballHoopAnimations : public engine::Component {
  public:
    engine::Node* modelTransform = nullptr;

    void StartAnimations();
    void RunBallHitAnimations();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::TweenHandle scaleTween;
    engine::TweenHandle labelTween;
    engine::Node* winMultiplyTextTransform = nullptr;
};

}  // namespace velmora
