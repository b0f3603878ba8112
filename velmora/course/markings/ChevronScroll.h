#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

// What a chevron scroll is built with: the painted plane it slides.
struct ChevronScrollRefs {
    engine::Required<engine::MeshRenderer*> meshRenderer;
};

// Slides the chevrons painted on a helpful piece on down the course (+z), one texture
// tile every `seconds`, so the piece reads as a way on rather than something to dodge.
// Only seen: nothing runs while the app does not draw.
class ChevronScroll : public engine::Component, public ChevronScrollRefs {
  public:
    using Refs = ChevronScrollRefs;
    explicit ChevronScroll(Refs refs) : Refs(std::move(refs)) {}

    float seconds = 0.5f;

    void Awake() override;
    void OnDestroy() override { offsetTween.Kill(); }

  private:
    engine::TweenHandle offsetTween;
};

}  // namespace velmora
