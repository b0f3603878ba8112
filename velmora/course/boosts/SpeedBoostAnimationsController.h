#pragma once

#include "engine/tween/TweenHandle.h"
#include "velmora/course/boosts/BoostAnimationsBase.h"

namespace engine {
class Node;
}

namespace velmora {

// The speed pad bobs and spins until taken, then shrinks away and hides.
class SpeedBoostAnimationsController : public BoostAnimationsBase {
  public:
    engine::Node* modelTransform = nullptr;

    void RunActivationAnimations() override;
    void OnDestroy() override;

  protected:
    void InitData() override { RunIdleAnimations(); }
    void RunIdleAnimations() override;

  private:
    engine::TweenHandle moveTween;
    engine::TweenHandle rotationTween;
    engine::TweenHandle scaleTween;
};

}  // namespace velmora
