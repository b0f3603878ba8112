#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;

// Cuts a soft-edged circle out of the graphics on its node and below: the circle is the
// one inscribed in `circle`'s rect (after its scale), so scaling that node opens or
// closes the hole. Disabled, it cuts nothing.
class CircleSoftMask : public Component {
  public:
    Ref<RectTransform> circle;
    float softness = 40.0f;  // feather width in canvas units
    bool inverted = false;   // true: keep only the inside of the circle

    // Centre and radius in screen pixels; false when there is no circle.
    bool ScreenCircle(float& centerX, float& centerY, float& radius, float& feather) const;
};

}  // namespace engine
