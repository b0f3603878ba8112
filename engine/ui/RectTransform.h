#pragma once

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// A UI element's rectangle inside its parent's. Anchors are shares of the parent rect
// (0..1, origin bottom-left); the pivot is the share of this rect its position refers to
// and the point it scales and rotates about. The node's local scale and z rotation
// (degrees) apply around the pivot. Units are canvas units (reference pixels).
class RectTransform : public Component {
  public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 a) { anchorMin_ = a; }
    void SetAnchorMax(glm::vec2 a) { anchorMax_ = a; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(glm::vec2 p) { pivot_ = p; }
    void SetAnchoredPosition(glm::vec2 p) { anchoredPosition_ = p; }
    void SetSizeDelta(glm::vec2 s) { sizeDelta_ = s; }
    // Fills the parent, inset by `margin` on every side.
    void Stretch(float margin = 0.0f);
    // Anchors and pivot at one point of the parent (shares), with a size and offset.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f),
               glm::vec2 pivot = glm::vec2(0.5f));

    // The rect's actual size, and the rect around the pivot in local units.
    glm::vec2 Size() const;
    UiRect LocalRect() const;

    // Local (pivot-origin) units to canvas units, through every parent.
    glm::mat3 LocalToCanvas() const;
    std::array<glm::vec2, 4> CanvasCorners() const;  // bl, tl, tr, br
    std::array<glm::vec2, 4> ScreenCorners() const;
    glm::vec2 ScreenToLocal(glm::vec2 pixels) const;
    bool ContainsScreenPoint(glm::vec2 pixels) const;

    Canvas* GetCanvas() const;  // nearest canvas at or above this node

  private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
};

}  // namespace engine
