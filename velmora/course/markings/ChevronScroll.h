#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

// Slides the chevrons painted on a helpful piece on down the course (+z), one texture
// tile every `seconds`, so the piece reads as a way on rather than something to dodge.
// Only seen: nothing runs while the app does not draw.
class ChevronScroll : public engine::Component {
  public:
    engine::MeshRenderer* meshRenderer = nullptr;
    float seconds = 0.5f;

    void Awake() override;
    void OnDestroy() override { offsetTween.Kill(); }

  private:
    engine::TweenHandle offsetTween;
};

}  // namespace velmora
