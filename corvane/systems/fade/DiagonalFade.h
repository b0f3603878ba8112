#pragma once

#include <glm/vec2.hpp>
#include <utility>

#include "corvane/systems/fade/FadeBase.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace corvane {

// What a diagonal fade is built with: its two sliding squares and their images.
struct DiagonalFadeRefs {
    engine::Required<engine::Ref<engine::RectTransform>> fadeSquare1;
    engine::Required<engine::Ref<engine::RectTransform>> fadeSquare2;
    engine::Required<engine::Ref<engine::Image>> fadeImage1;
    engine::Required<engine::Ref<engine::Image>> fadeImage2;
};

// Two squares that slide apart along the diagonal while they fade. The covering fade
// reports done once its images are opaque, half a duration before the squares stop;
// the uncovering one slides them back first and fades them half a duration later.
class DiagonalFade : public FadeBase, public DiagonalFadeRefs {
  public:
    using Refs = DiagonalFadeRefs;
    explicit DiagonalFade(Refs refs) : Refs(std::move(refs)) {}

    static constexpr const char* kTemplateName = "DiagonalFade";

    float fadeDurationAnim = 0.5f;
    engine::Ease backgroundEase = engine::Ease::OutQuad;
    engine::Ease diagonalEase = engine::Ease::OutQuad;

    // (w/2, w/2) for the width w of the first square; set when the fade is created.
    glm::vec2 TargetFadeSquare() const { return targetFadeSquare; }

    void Awake() override;
    void StartFadeIn(FadeCompletion completion) override;
    void StartFadeOut(FadeCompletion completion) override;

  protected:
    void KillTweens() override;

  private:
    static void Place(const engine::Ref<engine::RectTransform>& square, glm::vec2 position);
    engine::TweenHandle Move(engine::Ref<engine::RectTransform> square, glm::vec2 to, float delay);
    engine::TweenHandle Fade(engine::Ref<engine::Image> image, float to, float delay);

    glm::vec2 targetFadeSquare{0.0f};
    engine::TweenHandle square1Tween, square2Tween, image1Tween, image2Tween;
};

}  // namespace corvane
