#include "engine/ui/LabelLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

float AxisShift(float lo, float hi, float areaLo, float areaHi) {
    if (hi - lo > areaHi - areaLo)
        return (areaLo + areaHi) * 0.5f - (lo + hi) * 0.5f;
    if (lo < areaLo)
        return areaLo - lo;
    if (hi > areaHi)
        return areaHi - hi;
    return 0.0f;
}

// Steps in units of the label's own size, cheapest first: a step up reads as the same
// label lifted, a step aside costs a little more, a step down (onto what it names) the most.
const std::array<glm::vec2, 49>& Steps() {
    static const std::array<glm::vec2, 49> steps = [] {
        std::array<glm::vec2, 49> out{};
        std::size_t n = 0;
        for (float dy : {0.0f, 0.55f, 1.1f, 1.65f, 2.2f, -0.55f, -1.1f})
            for (float dx : {0.0f, 0.55f, -0.55f, 1.1f, -1.1f, 1.65f, -1.65f})
                out[n++] = {dx, dy};
        auto cost = [](glm::vec2 s) {
            return std::abs(s.x) * 1.2f + (s.y >= 0.0f ? s.y : -s.y * 1.6f);
        };
        // Stable, in place: equal costs keep their order.
        for (std::size_t i = 1; i < out.size(); ++i)
            for (std::size_t j = i; j > 0 && cost(out[j]) < cost(out[j - 1]); --j)
                std::swap(out[j], out[j - 1]);
        return out;
    }();
    return steps;
}

}  // namespace

LabelLayout::LabelLayout() {
    // Room for a race's labels and blockers, so a layout run every frame never grows.
    constexpr std::size_t kRoom = 64;
    out_.reserve(kRoom);
    order_.reserve(kRoom);
    taken_.reserve(2 * kRoom);
}

bool LabelLayout::MustHide(const ScreenRect& shown, const std::vector<ScreenRect>& keepClear) {
    return std::any_of(keepClear.begin(), keepClear.end(),
                       [&](const ScreenRect& r) { return shown.Overlaps(r); });
}

glm::vec2 LabelLayout::ClampShift(const ScreenRect& rect, const ScreenRect& area) {
    return {AxisShift(rect.min.x, rect.max.x, area.min.x, area.max.x),
            AxisShift(rect.min.y, rect.max.y, area.min.y, area.max.y)};
}

std::vector<LabelLayout::Placement> LabelLayout::Place(const std::vector<Request>& labels,
                                                       const ScreenRect& area,
                                                       const std::vector<ScreenRect>& blockers,
                                                       float gap) {
    LabelLayout layout;
    return layout.PlaceInto(labels, area, blockers, gap);
}

const std::vector<LabelLayout::Placement>& LabelLayout::PlaceInto(
    const std::vector<Request>& labels, const ScreenRect& area,
    const std::vector<ScreenRect>& blockers, float gap) {
    out_.assign(labels.size(), Placement{});
    // Nearest first, ties in request order: an insertion sort, stable and allocation-free
    // for the handful of labels a race has.
    order_.clear();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::size_t j = order_.size();
        order_.push_back(i);
        for (; j > 0 && labels[order_[j - 1]].depth > labels[i].depth; --j)
            order_[j] = order_[j - 1];
        order_[j] = i;
    }

    taken_.assign(blockers.begin(), blockers.end());
    for (std::size_t i : order_) {
        const Request& label = labels[i];
        if (!label.anchorOnScreen)
            continue;
        const glm::vec2 size = label.rect.Size();
        auto tryOffset = [&](glm::vec2 offset) {
            offset += ClampShift(label.rect.Moved(offset), area);
            const ScreenRect placed = label.rect.Moved(offset);
            if (!placed.Inside(area))
                return false;
            const auto from = taken_.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min(label.skipBlockers, blockers.size()));
            const bool clear = std::none_of(
                from, taken_.end(), [&](const ScreenRect& t) { return placed.Overlaps(t, gap); });
            if (!clear)
                return false;
            out_[i] = {offset, true};
            taken_.push_back(placed);
            return true;
        };
        if (tryOffset(glm::vec2(0.0f)) || (label.hasPreferred && tryOffset(label.preferred)))
            continue;
        for (glm::vec2 step : Steps())
            if (tryOffset(step * size))
                break;
    }
    return out_;
}

}  // namespace engine
