#include "velmora/camera/RacerFade.h"

#include <algorithm>

namespace velmora {

RacerFade::Fade RacerFade::FadeTargets(float distance, bool inTheWay, bool labelRoom) {
    Fade f;
    if (!labelRoom || inTheWay || distance < kLabelHideDistance)
        f.label = 0.0f;
    if (distance < kBodyFadeDistance) {
        // Nearer the lens the ghost fills more of the screen, so it thins out further.
        const float t = std::clamp((distance - kLensDistance) / (kBodyFadeDistance - kLensDistance),
                                   0.0f, 1.0f);
        f.body = kLensBody + (kFadedBody - kLensBody) * t;
    } else if (inTheWay) {
        f.body = kFadedBody;
    }
    return f;
}

RacerFade::Fade RacerFade::Staged(Fade wanted, Fade now) {
    Fade out = wanted;
    if (wanted.body < now.body && now.label > kGoneAlpha)
        out.body = now.body;
    if (wanted.label > now.label && now.body < kWholeAlpha)
        out.label = now.label;
    return out;
}

}  // namespace velmora
