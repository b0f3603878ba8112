#pragma once

#include "corvane/systems/fade/FadeBase.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class Node;
class CircleSoftMask;
}  // namespace engine

namespace corvane {

// A full-screen image with a soft circular hole: covering fades the image in around the
// open hole and then closes it; uncovering opens it and fades the image away.
class CircleFade : public FadeBase {
  public:
    static constexpr const char* kTemplateName = "CircleFade";
    static constexpr float kClosedScale = 0.1f;
    static constexpr float kCircleDuration = 1.0f;

    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Node> circleTransform;
    engine::Ref<engine::CircleSoftMask> circleMask;
    float circleTargetScale = 1.8f;
    float fadeDurationAnim = 0.3f;
    engine::Ease backgroundEase = engine::Ease::OutQuad;
    engine::Ease circledEase = engine::Ease::InOutCubic;

    void Awake() override;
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
