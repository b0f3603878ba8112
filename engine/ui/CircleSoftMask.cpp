/*
 * Derives the circle from the rect's screen corners on each call; without a rect it returns false
 * and leaves the outputs untouched.
 */
#include "engine/ui/CircleSoftMask.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool CircleSoftMask::ScreenCircle(float& cx, float& cy, float& radius, float& feather) const {
    const RectTransform* rt = circle.Get();
    if (!rt)
        return false;
    const auto corners = rt->ScreenCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre even when the rect is rotated.
    const glm::vec2 c = (corners[0] + corners[2]) * 0.5f;
    const float w = glm::length(corners[3] - corners[0]), h = glm::length(corners[1] - corners[0]);
    const Canvas* canvas = rt->GetCanvas();
    cx = c.x;
    cy = c.y;
    radius = std::min(w, h) * 0.5f;
    feather = softness * (canvas ? canvas->ScaleFactor() : 1.0f);
    return true;
}

}  // namespace engine
