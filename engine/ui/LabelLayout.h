#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned box in screen pixels (origin bottom-left, y up).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    ScreenRect Moved(glm::vec2 by) const { return {min + by, max + by}; }
    bool Overlaps(const ScreenRect& o, float gap = 0.0f) const {
        return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap &&
               o.min.y < max.y + gap;
    }
    bool Inside(const ScreenRect& area) const {
        return min.x >= area.min.x - 0.01f && min.y >= area.min.y - 0.01f &&
               max.x <= area.max.x + 0.01f && max.y <= area.max.y + 0.01f;
    }
};

// Where floating labels go on screen. Each label asks for its natural box (over what it
// names); nearer labels are placed first and keep their place, later ones step up or aside
// until they are inside the screen area, clear of every placed label and of the blockers.
// A label with no room is hidden, as is one whose anchor is not on screen at all.
class LabelLayout {
  public:
    struct Request {
        ScreenRect rect;
        float depth = 0.0f;  // distance from the camera; nearer wins
        bool anchorOnScreen = true;
        // Where it went last time: tried right after the natural place, so that a label
        // does not flip between two equally good places from frame to frame.
        bool hasPreferred = false;
        glm::vec2 preferred{0.0f};
        // The first blockers that do not apply to this label (the box of what it names,
        // which it stands over).
        std::size_t skipBlockers = 0;
    };
    struct Placement {
        glm::vec2 offset{0.0f};  // from the natural box
        bool shown = false;
    };

    static std::vector<Placement> Place(const std::vector<Request>& labels, const ScreenRect& area,
                                        const std::vector<ScreenRect>& blockers, float gap = 4.0f);
    // The same, into buffers kept from call to call: a layout run every frame allocates
    // nothing once they have grown. The answer stays valid until the next call.
    const std::vector<Placement>& PlaceInto(const std::vector<Request>& labels,
                                            const ScreenRect& area,
                                            const std::vector<ScreenRect>& blockers,
                                            float gap = 4.0f);

    // The shift that brings rect inside area (centred on an axis it cannot fit).
    static glm::vec2 ClampShift(const ScreenRect& rect, const ScreenRect& area);

    LabelLayout();

    // A label shown where it stands this frame (sliding, fading) that lies over one of the
    // boxes no label may cover (a menu control, say) is hidden at once instead of fading
    // out over it.
    static bool MustHide(const ScreenRect& shown, const std::vector<ScreenRect>& keepClear);

  private:
    std::vector<Placement> out_;
    std::vector<std::size_t> order_;
    std::vector<ScreenRect> taken_;
};

}  // namespace engine
