#include "corvane/systems/fade/CircleFade.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CircleSoftMask.h"
#include "engine/ui/Image.h"

namespace corvane {

// Puts both parts at the state the first step starts from and switches the mask on, since Done
// left it off after the fade before.
void CircleFade::SetUp(float alpha, float circleScale) {
    if (auto* mask = circleMask.Get())
        mask->SetEnabled(true);
    if (auto* image = fadeImage.Get())
        image->SetAlpha(alpha);
    if (auto* circle = circleTransform.Get())
        circle->SetLocalScale(glm::vec3(circleScale));
}

// Builds the alpha step only; the caller appends it to its sequence.
engine::TweenHandle CircleFade::AlphaTo(float alpha) {
    return engine::Tween::To([this] { return fadeImage ? fadeImage->Alpha() : 0.0f; },
                             [this](float a) {
                                 if (auto* image = fadeImage.Get())
                                     image->SetAlpha(a);
                             },
                             alpha, fadeDurationAnim)
        .SetEase(backgroundEase)
        .SetTarget(this);
}

engine::TweenHandle CircleFade::CircleTo(float scale) {
    return engine::Tween::To(
               [this] { return circleTransform ? circleTransform->LocalScale().x : 0.0f; },
               [this](float s) {
                   if (auto* circle = circleTransform.Get())
                       circle->SetLocalScale(glm::vec3(s));
               },
               scale, kCircleDuration)
        .SetEase(circledEase)
        .SetTarget(this);
}

void CircleFade::Done() {
    // The mask is needed only during a fade, and it is off before Finish runs.
    if (auto* mask = circleMask.Get())
        mask->SetEnabled(false);
    Finish();
}

void CircleFade::StartFadeIn(FadeCompletion completion) {
    Begin(FadeType::FadeIn, std::move(completion));
    SetUp(0.0f, circleTargetScale);
    tweenFade = engine::Tween::NewSequence();
    // Appended steps run one after the other, so the circle waits for full alpha.
    tweenFade.Append(AlphaTo(1.0f)).Append(CircleTo(kClosedScale));
    tweenFade.SetTarget(this).OnComplete([this] { Done(); });
}

void CircleFade::StartFadeOut(FadeCompletion completion) {
    Begin(FadeType::FadeOut, std::move(completion));
    SetUp(1.0f, kClosedScale);
    tweenFade = engine::Tween::NewSequence();
    // The circle opens first, while the image is still at full alpha.
    tweenFade.Append(CircleTo(circleTargetScale)).Append(AlphaTo(0.0f));
    tweenFade.SetTarget(this).OnComplete([this] { Done(); });
}

}  // namespace corvane
