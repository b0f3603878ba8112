#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace velmora {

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

// Where the floating labels go on screen. Each label asks for its natural box (over its
// racer's head); nearer labels are placed first and keep their place, later ones step
// up or aside until they are inside the screen area, clear of every placed label and of
// the blockers (the player's racer, the hoops' labels). A label with no room is hidden,
// as is one whose racer is not on screen at all.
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
        // The first blockers that do not apply to this label: its own racer's box, which
        // it stands over.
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

    // How much of a racer shows: its floating label and its body (1 opaque, 0 gone).
    struct Fade {
        float label = 1.0f;
        float body = 1.0f;
    };
    // What a racer should fade to: one at `distance` from the lens (world units) blows up
    // into a ghost and its label only covers the view, so the label goes well before the
    // body starts to fade; one in the way of the player fades both. A label the layout
    // found no room for is hidden whatever the body does.
    static constexpr float kLabelHideDistance = 8.0f;
    static constexpr float kBodyFadeDistance = 4.5f;
    static constexpr float kFadedBody = 0.22f;
    static constexpr float kLensBody = 0.08f;  // right at the lens
    static constexpr float kLensDistance = 2.0f;
    static Fade FadeTargets(float distance, bool inTheWay, bool labelRoom);
    // Labels go before bodies and come back after them: while the label still shows the
    // body holds where it is, and a label waits for its body to be whole again.
    static constexpr float kGoneAlpha = 0.05f;
    static constexpr float kWholeAlpha = 0.95f;
    static Fade Staged(Fade wanted, Fade now);
    // A label shown where it stands this frame (sliding, fading) that lies over one of the
    // boxes no label may cover (the player's racer, a menu control) is hidden at once
    // instead of fading out over it.
    static bool MustHide(const ScreenRect& shown, const std::vector<ScreenRect>& keepClear);

  private:
    std::vector<Placement> out_;
    std::vector<std::size_t> order_;
    std::vector<ScreenRect> taken_;
};

}  // namespace velmora
