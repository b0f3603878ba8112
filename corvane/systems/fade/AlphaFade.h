/*
 * Declares a fade that needs just an image, a duration and an easing curve, and runs on a single
 * tween.
 */
#pragma once

#include "corvane/systems/fade/FadeBase.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
}

namespace corvane {

// A plain cross-fade of one full-screen image.
class AlphaFade : public FadeBase {
  public:
    static constexpr const char* kTemplateName = "AlphaFade";

    engine::Ref<engine::Image> fadeImage;
    float fadeDurationAnim = 0.45f;
    engine::Ease fadeEase = engine::Ease::InOutSine;

    void Awake() override;
    void StartFadeIn(FadeCompletion completion) override;
    void StartFadeOut(FadeCompletion completion) override;

  protected:
    // Gives the base class a way to stop the running tween.
    void KillTweens() override { tweenFade.Kill(); }

  private:
    void Animate(float from, float to);

    // Replaced by each new fade, so it refers to the latest one.
    engine::TweenHandle tweenFade;
};

}  // namespace corvane
