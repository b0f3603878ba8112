#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

Letterbox Letterbox::Fit(glm::ivec2 window, glm::ivec2 aspect) {
    Letterbox box;
    if (window.x <= 0 || window.y <= 0 || aspect.x <= 0 || aspect.y <= 0)
        return box;
    // Compare in integers so a window of exactly the game's shape has no bar at all.
    const long long wide = static_cast<long long>(window.x) * aspect.y;
    const long long tall = static_cast<long long>(window.y) * aspect.x;
    if (wide > tall) {  // wider than the game: bars left and right
        box.size.y = window.y;
        box.size.x =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(tall) / aspect.y)));
    } else {  // taller (or the same): bars above and below
        box.size.x = window.x;
        box.size.y =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(wide) / aspect.x)));
    }
    box.offset = (window - box.size) / 2;
    return box;
}

std::optional<glm::vec2> Letterbox::ToGame(glm::vec2 p) const {
    const glm::vec2 local = p - glm::vec2(offset);
    if (local.x < 0.0f || local.y < 0.0f || local.x > static_cast<float>(size.x) ||
        local.y > static_cast<float>(size.y))
        return std::nullopt;
    return local;
}

glm::vec2 Letterbox::ToGameClamped(glm::vec2 p) const {
    const glm::vec2 local = p - glm::vec2(offset);
    return glm::clamp(local, glm::vec2(0.0f), glm::vec2(size));
}

}  // namespace engine
