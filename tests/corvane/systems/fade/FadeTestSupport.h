#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/fade/FadeGameManagerBehaviour.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleSoftMask.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace corvane::testing {

// How opaque the fade overlay is at a screen point, composed the way the renderer
// blends it: every drawn graphic of the overlay over the point, with the soft circle
// cutting its hole (anything inside the circle's outer edge counts as see-through).
inline float OverlayOpacity(glm::vec2 pixel) {
    const FadeGameManagerBehaviour* behaviour = FadeGameManager::Behaviour();
    if (!behaviour || !behaviour->GetNode().ActiveInHierarchy())
        return 0.0f;
    const auto* canvas = behaviour->GetNode().GetComponent<engine::Canvas>();
    float through = 1.0f;
    for (engine::Graphic* g : engine::UiSystem::GraphicsInDrawOrder(*canvas)) {
        const engine::RectTransform* rt = g->Rect();
        if (!rt || !rt->ContainsScreenPoint(pixel))
            continue;
        float alpha = std::clamp(g->Alpha(), 0.0f, 1.0f);
        if (const auto* mask = g->GetNode().GetComponentInParent<engine::CircleSoftMask>();
            mask && mask->Enabled()) {
            float cx, cy, r, f;
            if (mask->ScreenCircle(cx, cy, r, f) && glm::length(pixel - glm::vec2(cx, cy)) < r)
                alpha = 0.0f;
        }
        through *= 1.0f - alpha;
    }
    return 1.0f - through;
}

// A grid over the whole screen, its edges and corners included.
inline std::vector<glm::vec2> ScreenSamples() {
    const float w = static_cast<float>(engine::Input::ScreenWidth());
    const float h = static_cast<float>(engine::Input::ScreenHeight());
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 20; ++j)
            points.push_back({std::clamp(w * i / 12.0f, 0.5f, w - 0.5f),
                              std::clamp(h * j / 20.0f, 0.5f, h - 0.5f)});
    return points;
}

// Least and most opaque sample.
struct Coverage {
    float least = 1.0f;
    float most = 0.0f;
    bool Covered() const { return least >= 0.99f; }
    bool Clear() const { return most <= 0.01f; }
};

inline Coverage MeasureCoverage() {
    Coverage c;
    for (glm::vec2 p : ScreenSamples()) {
        const float o = OverlayOpacity(p);
        c.least = std::min(c.least, o);
        c.most = std::max(c.most, o);
    }
    return c;
}

}  // namespace corvane::testing
