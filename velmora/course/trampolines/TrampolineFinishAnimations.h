#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

// Slides a finish trampoline's striped surface towards the hoop, each one out of step.
class TrampolineFinishAnimations : public engine::Component {
  public:
    engine::MeshRenderer* meshRenderer = nullptr;

    void Awake() override;
    void OnDestroy() override { offsetTween.Kill(); }

  private:
    float randomDelay = 0.0f;
    engine::TweenHandle offsetTween;
};

}  // namespace velmora
