#include "corvane/systems/fade/DiagonalFade.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace corvane {

void DiagonalFade::Awake() {
    if (auto* square = fadeSquare1.Get()) {
        const float half = square->Size().x * 0.5f;
        targetFadeSquare = {half, half};
    }
}

void DiagonalFade::KillTweens() {
    for (auto* t : {&square1Tween, &square2Tween, &image1Tween, &image2Tween})
        t->Kill();
}

void DiagonalFade::Place(const engine::Ref<engine::RectTransform>& square, glm::vec2 position) {
    if (auto* s = square.Get())
        s->SetAnchoredPosition(position);
}

engine::TweenHandle DiagonalFade::Move(engine::Ref<engine::RectTransform> square, glm::vec2 to,
                                       float delay) {
    // Both lambdas hold their own Ref and test it on every call, so a tween whose square is gone
    // reads zero and writes nothing.
    return engine::Tween::To(
               [square] { return square ? square->AnchoredPosition() : glm::vec2(0); },
               [square](glm::vec2 p) {
                   if (auto* s = square.Get())
                       s->SetAnchoredPosition(p);
               },
               to, fadeDurationAnim)
        .SetEase(diagonalEase)
        .SetDelay(delay)
        .SetTarget(this);
}

engine::TweenHandle DiagonalFade::Fade(engine::Ref<engine::Image> image, float to, float delay) {
    return engine::Tween::To([image] { return image ? image->Alpha() : 0.0f; },
                             [image](float a) {
                                 if (auto* i = image.Get())
                                     i->SetAlpha(a);
                             },
                             to, fadeDurationAnim)
        .SetEase(backgroundEase)
        .SetDelay(delay)
        .SetTarget(this);
}

void DiagonalFade::StartFadeIn(FadeCompletion completion) {
    Begin(FadeType::FadeIn, std::move(completion));
    const float d = fadeDurationAnim;
    for (const auto& image : {fadeImage1, fadeImage2})
        if (auto* i = image.Get())
            i->SetAlpha(0.0f);
    Place(fadeSquare1, glm::vec2(0.0f));
    Place(fadeSquare2, glm::vec2(0.0f));
    image1Tween = Fade(fadeImage1, 1.0f, 0.0f);
    image2Tween = Fade(fadeImage2, 1.0f, 0.0f).OnComplete([this] { Finish(); });
    // With d = 0.5 the images are opaque at 0.5 s while the squares move from 0.25 s to 0.75 s.
    // Finish does not stop them; under OutQuad they are then at 1650 of 2200 units.
    square1Tween = Move(fadeSquare1, -targetFadeSquare, 0.5f * d);
    square2Tween = Move(fadeSquare2, targetFadeSquare, 0.5f * d);
}

void DiagonalFade::StartFadeOut(FadeCompletion completion) {
    Begin(FadeType::FadeOut, std::move(completion));
    const float d = fadeDurationAnim;
    for (const auto& image : {fadeImage1, fadeImage2})
        if (auto* i = image.Get())
            i->SetAlpha(1.0f);
    Place(fadeSquare1, targetFadeSquare);
    Place(fadeSquare2, -targetFadeSquare);
    square1Tween = Move(fadeSquare1, glm::vec2(0.0f), 0.0f);
    square2Tween = Move(fadeSquare2, glm::vec2(0.0f), 0.0f);
    // The images end last here, so Finish comes when the squares already rest at the centre: 0.75
    // s against 0.5 s for d = 0.5.
    image1Tween = Fade(fadeImage1, 0.0f, 0.5f * d);
    image2Tween = Fade(fadeImage2, 0.0f, 0.5f * d).OnComplete([this] { Finish(); });
}

}  // namespace corvane
