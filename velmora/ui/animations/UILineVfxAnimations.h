#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace velmora {

// What a light sweep is built with: the line that glides and its image.
struct UILineVfxRefs {
    engine::Required<engine::Ref<engine::RectTransform>> lineRectTransform;
    engine::Required<engine::Ref<engine::Image>> lineImage;
};

// An endless light sweep: a line glides across its element's width, brightening over
// the first 30% of the sweep and fading over the next 50%, then starts again.
class UILineVfxAnimations : public engine::Component, public UILineVfxRefs {
  public:
    using Refs = UILineVfxRefs;
    explicit UILineVfxAnimations(Refs refs) : Refs(std::move(refs)) {}

    float moveDuration = 1.5f;

    float TargetXValue() const { return targetXValue; }
    float TargetAlphaValue() const { return targetAlphaValue; }

    void OnEnable() override;
    void OnDisable() override { tween.Kill(); }
    void OnDestroy() override { tween.Kill(); }

  private:
    float targetXValue = 0.0f;
    float targetAlphaValue = 1.0f;
    bool alphaRead = false;
    engine::Sequence tween;
};

}  // namespace velmora
