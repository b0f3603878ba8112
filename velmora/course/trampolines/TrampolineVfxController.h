#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

namespace velmora {

// What a trampoline's squash and burst are built with.
struct TrampolineVfxRefs {
    engine::Required<engine::Node*> modelTransform;
    engine::Required<engine::ParticleSystem*> hitVfx;
};

// The squash of a trampoline's model and its burst when a racer lands in it.
class TrampolineVfxController : public engine::Component, public TrampolineVfxRefs {
  public:
    using Refs = TrampolineVfxRefs;
    explicit TrampolineVfxController(Refs refs) : Refs(std::move(refs)) {}

    void RunHitVfx();
    void OnDestroy() override { hitTween.Kill(); }

  private:
    engine::TweenHandle hitTween;
};

}  // namespace velmora
