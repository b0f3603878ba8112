#pragma once

#include <utility>
#include "corvane/systems/fade/FadeBase.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class Node;
class CircleSoftMask;
}  // namespace engine

namespace corvane {

// What a circle fade is built with: its cover, the circle that closes and the mask it
// cuts.
struct CircleFadeRefs {
    engine::Required<engine::Ref<engine::Image>> fadeImage;
    engine::Required<engine::Ref<engine::Node>> circleTransform;
    engine::Required<engine::Ref<engine::CircleSoftMask>> circleMask;
};

// A full-screen image with a soft circular hole: covering fades the image in around the
// open hole and then closes it; uncovering opens it and fades the image away.
class CircleFade : public FadeBase, public CircleFadeRefs {
  public:
    using Refs = CircleFadeRefs;
    explicit CircleFade(Refs refs) : Refs(std::move(refs)) {}

    static constexpr const char* kTemplateName = "CircleFade";
    static constexpr float kClosedScale = 0.1f;
    static constexpr float kCircleDuration = 1.0f;

    float circleTargetScale = 1.8f;
    float fadeDurationAnim = 0.3f;
    engine::Ease backgroundEase = engine::Ease::OutQuad;
    engine::Ease circledEase = engine::Ease::InOutCubic;

    void StartFadeIn(FadeCompletion completion) override;
    void StartFadeOut(FadeCompletion completion) override;

  protected:
    void KillTweens() override { tweenFade.Kill(); }

  private:
    void SetUp(float alpha, float circleScale);
    engine::TweenHandle AlphaTo(float alpha);
    engine::TweenHandle CircleTo(float scale);
    void Done();

    engine::Sequence tweenFade;
};

}  // namespace corvane
