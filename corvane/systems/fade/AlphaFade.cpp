#include "corvane/systems/fade/AlphaFade.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace corvane {

void AlphaFade::StartFadeIn(FadeCompletion completion) {
    Begin(FadeType::FadeIn, std::move(completion));
    Animate(0.0f, 1.0f);
}

void AlphaFade::StartFadeOut(FadeCompletion completion) {
    Begin(FadeType::FadeOut, std::move(completion));
    Animate(1.0f, 0.0f);
}

void AlphaFade::Animate(float from, float to) {
    // Set at once, so the fade starts from this alpha whatever the image showed before.
    if (auto* image = fadeImage.Get())
        image->SetAlpha(from);
    // Bound to the fade itself, so that the fade ends even if the image went missing.
    tweenFade = engine::Tween::To([this] { return fadeImage ? fadeImage->Alpha() : 0.0f; },
                                  [this](float a) {
                                      if (auto* image = fadeImage.Get())
                                          image->SetAlpha(a);
                                  },
                                  to, fadeDurationAnim)
                    .SetEase(fadeEase)
                    .SetTarget(this)
                    .OnComplete([this] { Finish(); });
}

}  // namespace corvane
