/*
 * Computes the canvas scale afresh from the screen size on each call, and keeps the canvas in the
 * registry only while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Input::ScreenWidth()),
                h = static_cast<float>(Input::ScreenHeight());
    // Logs make doubling and halving weigh the same: at the default settings a 2160 x 1920 screen
    // gives lw 1, lh 0 and a scale of about 1.41.
    const float lw = std::log2(w / referenceResolution.x),
                lh = std::log2(h / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize() const {
    return glm::vec2(static_cast<float>(Input::ScreenWidth()),
                     static_cast<float>(Input::ScreenHeight())) /
           ScaleFactor();
}

void Canvas::Awake() {
    if (!GetNode().GetComponent<RectTransform>())
        GetNode().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Registry<Canvas>::Add(this);
}
void Canvas::OnDisable() {
    Registry<Canvas>::Remove(this);
}

}  // namespace engine
