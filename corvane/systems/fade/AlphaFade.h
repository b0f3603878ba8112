#pragma once

#include <utility>
#include "corvane/systems/fade/FadeBase.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
}

namespace corvane {

// What a cross-fade is built with: its full-screen image.
struct AlphaFadeRefs {
    engine::Required<engine::Ref<engine::Image>> fadeImage;
};

// A plain cross-fade of one full-screen image.
class AlphaFade : public FadeBase, public AlphaFadeRefs {
  public:
    using Refs = AlphaFadeRefs;
    explicit AlphaFade(Refs refs) : Refs(std::move(refs)) {}

    static constexpr const char* kTemplateName = "AlphaFade";

    float fadeDurationAnim = 0.45f;
    engine::Ease fadeEase = engine::Ease::InOutSine;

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
