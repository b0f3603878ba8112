#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

namespace velmora {

// The squash of a trampoline's model and its burst when a racer lands in it.
class TrampolineVfxController : public engine::Component {
  public:
    engine::Node* modelTransform = nullptr;
    engine::ParticleSystem* hitVfx = nullptr;

    void Awake() override;
    void RunHitVfx();
    void OnDestroy() override { hitTween.Kill(); }

  private:
    engine::TweenHandle hitTween;
};

}  // namespace velmora
