#include "engine/ui/ScreenFlash.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace engine {

void ScreenFlash::Awake() {
    if (image)
        image->color.a = 0.0f;
}

float ScreenFlash::Alpha() const {
    return image ? image->color.a : 0.0f;
}

void ScreenFlash::Flash(const Color& color, float peakAlpha) {
    if (!image)
        return;
    flashTween.Kill();
    Image* img = image;
    img->color = Color(color.r, color.g, color.b, 0.0f);
    auto alphaTo = [img](float a, float seconds) {
        return Tween::To([img] { return img->color.a; }, [img](float v) { img->color.a = v; }, a,
                         seconds)
            .SetTarget(img);
    };
    flashTween = Tween::NewSequence();
    flashTween.Append(alphaTo(peakAlpha, kRiseSeconds).SetEase(Ease::OutQuad))
        .Append(alphaTo(0.0f, kFadeSeconds).SetEase(Ease::InQuad));
}

}  // namespace engine
