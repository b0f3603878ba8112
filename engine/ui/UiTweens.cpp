#include "engine/ui/UiTweens.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenHandle FadeTo(Graphic* graphic, float alpha, float duration) {
    return Tween::To([graphic] { return graphic->Alpha(); },
                     [graphic](float a) { graphic->SetAlpha(a); }, alpha, duration)
        .SetTarget(graphic);
}

TweenHandle SizeTo(RectTransform* rect, glm::vec2 size, float duration) {
    return Tween::To([rect] { return rect->SizeDelta(); },
                     [rect](glm::vec2 s) { rect->SetSizeDelta(s); }, size, duration)
        .SetTarget(rect);
}

}  // namespace engine
