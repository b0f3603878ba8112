#pragma once

#include <utility>
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/course/boosts/BoostAnimationsBase.h"

namespace engine {
class Node;
}

namespace velmora {

// What a speed pad's animations are built with: the floating model.
struct SpeedBoostAnimationsRefs {
    engine::Required<engine::Node*> modelTransform;
};

// The speed pad bobs and spins until taken, then shrinks away and hides.
class SpeedBoostAnimationsController : public BoostAnimationsBase, public SpeedBoostAnimationsRefs {
  public:
    using Refs = SpeedBoostAnimationsRefs;
    explicit SpeedBoostAnimationsController(Refs refs) : Refs(std::move(refs)) {}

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
