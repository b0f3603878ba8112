#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class RectTransform;

// Something drawn in a canvas inside its node's RectTransform.
class Graphic : public Component {
  public:
    Color color{1.0f};
    // Takes part in hit-testing: touches stop at the topmost such graphic. A fully
    // transparent graphic lets touches through.
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* Rect() const;  // added on Awake if missing

    void Awake() override;
};

}  // namespace engine
