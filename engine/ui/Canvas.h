#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

// A screen-space UI root. Its node's RectTransform (added if missing) covers the whole
// screen in canvas units: the screen is scaled from the reference resolution, blending
// between fitting the width (match 0) and the height (match 1) in log space.
class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws on top and is hit first

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    glm::vec2 CanvasSize() const;  // screen size in canvas units
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / ScaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 units) const { return units * ScaleFactor(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
