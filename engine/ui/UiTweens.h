#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Graphic;
class RectTransform;

// Tweens of a UI element's own values, targeted at the element: destroying it (a scene
// change included) kills them.

// The graphic's alpha (an image's, a text's) to `alpha` over `duration` seconds.
TweenHandle FadeTo(Graphic* graphic, float alpha, float duration);
// The rect's size to `size` over `duration` seconds.
TweenHandle SizeTo(RectTransform* rect, glm::vec2 size, float duration);

}  // namespace engine
