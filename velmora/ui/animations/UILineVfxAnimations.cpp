#include "velmora/ui/animations/UILineVfxAnimations.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

void UILineVfxAnimations::OnEnable() {
    engine::RectTransform* line = lineRectTransform.Get();
    engine::Image* image = lineImage.Get();
    if (!line || !image)
        return;
    const auto* own = GetNode().GetComponent<engine::RectTransform>();
    // The width is read again on each enable, so a resized element gets a sweep that fits. A width
    // of 300 moves the line from x -300 to 300.
    targetXValue = own ? own->Size().x : 0.0f;
    line->SetAnchoredPosition({-targetXValue, 0.0f});
    // The designed brightness, read once: re-enabled mid-sweep the line is dimmer than
    // designed, and reading it again would dim every later sweep.
    if (!alphaRead) {
        targetAlphaValue = image->Alpha();
        alphaRead = true;
    }
    image->SetAlpha(0.0f);

    // The tween callbacks hold Refs and check them on each use, so a line or image destroyed
    // mid-sweep is skipped.
    const engine::Ref<engine::RectTransform> lineRef = line;
    const engine::Ref<engine::Image> imageRef = image;
    auto alphaTo = [imageRef, this](float to, float seconds) {
        return engine::Tween::To([imageRef] { return imageRef ? imageRef->Alpha() : 0.0f; },
                                 [imageRef](float a) {
                                     if (auto* i = imageRef.Get())
                                         i->SetAlpha(a);
                                 },
                                 to, seconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this);
    };
    tween.Kill();
    tween = engine::Tween::NewSequence();
    tween
        .Insert(0.0f, engine::Tween::To(
                          [lineRef] { return lineRef ? lineRef->AnchoredPosition().x : 0.0f; },
                          [lineRef](float x) {
                              if (auto* l = lineRef.Get())
                                  l->SetAnchoredPosition({x, l->AnchoredPosition().y});
                          },
                          targetXValue, moveDuration)
                          .SetEase(engine::Ease::OutQuad)
                          .SetTarget(this))
        .Insert(0.0f, alphaTo(targetAlphaValue, 0.3f * moveDuration))
        .Insert(0.3f * moveDuration, alphaTo(0.0f, 0.5f * moveDuration));
    // The move is the longest part and sets the loop length. At 1.5 s the line brightens until
    // 0.45 s, fades until 1.2 s and stays dark for the last 0.3 s, which hides the jump back to
    // the left.
    tween.SetLoops(-1, engine::LoopType::Restart).SetTarget(this);
}

}  // namespace velmora
