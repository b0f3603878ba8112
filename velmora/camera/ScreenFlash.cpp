/*
 * Shows a tint by moving only the image's alpha: zero at the start, up to a peak and back to zero
 * on each flash. Without an image, flashes do nothing and the alpha reads as zero.
 */
#include "velmora/camera/ScreenFlash.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace velmora {

void ScreenFlash::Awake() {
    if (image)
        image->color.a = 0.0f;
}

float ScreenFlash::Alpha() const {
    return image ? image->color.a : 0.0f;
}

void ScreenFlash::Flash(const engine::Color& color, float peakAlpha) {
    if (!image)
        return;
    // The running sequence has to stop first, or two would write the same alpha.
    flashTween.Kill();
    engine::Image* img = image;
    img->color = engine::Color(color.r, color.g, color.b, 0.0f);
    auto alphaTo = [img](float a, float seconds) {
        return engine::Tween::To([img] { return img->color.a; },
                                 [img](float v) { img->color.a = v; }, a, seconds)
            .SetTarget(img);
    };
    flashTween = engine::Tween::NewSequence();
    flashTween.Append(alphaTo(peakAlpha, kRiseSeconds).SetEase(engine::Ease::OutQuad))
        .Append(alphaTo(0.0f, kFadeSeconds).SetEase(engine::Ease::InQuad));
}

}  // namespace velmora
