#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace velmora {

// An endless light sweep: a line glides across its element's width, brightening over
// the first 30% of the sweep and fading over the next 50%, then starts again.
class UILineVfxAnimations : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> lineRectTransform;
    engine::Ref<engine::Image> lineImage;
    float moveDuration = 1.5f;

    float TargetXValue() const { return targetXValue; }
    float TargetAlphaValue() const { return targetAlphaValue; }

    void Awake() override;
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
