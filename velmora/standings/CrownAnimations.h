#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace velmora {

// What the leader's crown is built with: the model it turns.
struct CrownAnimationsRefs {
    engine::Required<engine::Node*> modelTransform;
};

// The leader's crown: a slow half turn every 2 s and a hover, restarted from rest each
// time the crown is shown.
class CrownAnimations : public engine::Component, public CrownAnimationsRefs {
  public:
    using Refs = CrownAnimationsRefs;
    explicit CrownAnimations(Refs refs) : Refs(std::move(refs)) {}

    void Awake() override;
    void OnEnable() override;

  private:
    engine::TweenHandle rotationTween;
    engine::TweenHandle moveTween;
};

}  // namespace velmora
