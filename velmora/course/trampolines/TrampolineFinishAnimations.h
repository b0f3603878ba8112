#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

// What a finish trampoline's scrolling surface is built with.
struct TrampolineFinishAnimationsRefs {
    engine::Required<engine::MeshRenderer*> meshRenderer;
};

// Slides a finish trampoline's striped surface towards the hoop, each one out of step.
class TrampolineFinishAnimations : public engine::Component, public TrampolineFinishAnimationsRefs {
  public:
    using Refs = TrampolineFinishAnimationsRefs;
    explicit TrampolineFinishAnimations(Refs refs) : Refs(std::move(refs)) {}

    void Awake() override;
    void OnDestroy() override { offsetTween.Kill(); }

  private:
    float randomDelay = 0.0f;
    engine::TweenHandle offsetTween;
};

}  // namespace velmora
