#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace velmora {

// The leader's crown: a slow half turn every 2 s and a hover, restarted from rest each
// time the crown is shown.
class CrownAnimations : public engine::Component {
  public:
    // Configured.
    engine::Node* modelTransform = nullptr;

    void Awake() override;
    void OnEnable() override;

  private:
    engine::TweenHandle rotationTween;
    engine::TweenHandle moveTween;
};

}  // namespace velmora
