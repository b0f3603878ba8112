#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace velmora {

// What a hoop's animations are built with: the model that sways.
struct BasketballHoopAnimationsRefs {
    engine::Required<engine::Node*> modelTransform;
};

// The hoop's label pop-up and pulse, and its shudder when a ball goes in.
class BasketballHoopAnimations : public engine::Component, public BasketballHoopAnimationsRefs {
  public:
    using Refs = BasketballHoopAnimationsRefs;
    explicit BasketballHoopAnimations(Refs refs) : Refs(std::move(refs)) {}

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
