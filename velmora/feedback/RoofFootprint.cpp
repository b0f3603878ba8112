#include "velmora/feedback/RoofFootprint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

RoofFootprint::RoofFootprint(const glm::vec3& topCenter, const glm::vec2& halfSize,
                             const glm::quat& rotation)
    : topCenter_(topCenter), halfSize_(halfSize), rotation_(rotation) {}

glm::vec2 RoofFootprint::Local(const glm::vec3& p) const {
    const glm::vec3 l = glm::inverse(rotation_) * (p - topCenter_);
    return {l.x, l.z};
}

bool RoofFootprint::Holds(const glm::vec3& p) const {
    const glm::vec2 l = Local(p);
    return std::abs(l.x) <= halfSize_.x && std::abs(l.y) <= halfSize_.y &&
           p.y >= topCenter_.y - kBelowTop;
}

RoofExit RoofFootprint::MakeExit(RoofEdge edge, glm::vec2 local) const {
    local = glm::clamp(local, -halfSize_, halfSize_);
    RoofExit exit;
    exit.edge = edge;
    glm::vec3 along(1.0f, 0.0f, 0.0f), outward(0.0f, 0.0f, 1.0f);
    switch (edge) {
        case RoofEdge::Front:
            local.y = halfSize_.y;
            break;
        case RoofEdge::Back:
            local.y = -halfSize_.y;
            outward = {0.0f, 0.0f, -1.0f};
            break;
        case RoofEdge::Left:
            local.x = -halfSize_.x;
            along = {0.0f, 0.0f, 1.0f};
            outward = {-1.0f, 0.0f, 0.0f};
            break;
        case RoofEdge::Right:
            local.x = halfSize_.x;
            along = {0.0f, 0.0f, 1.0f};
            outward = {1.0f, 0.0f, 0.0f};
            break;
    }
    exit.point = topCenter_ + rotation_ * glm::vec3(local.x, 0.0f, local.y);
    exit.along = rotation_ * along;
    exit.outward = rotation_ * outward;
    return exit;
}

RoofExit RoofFootprint::ExitBetween(const glm::vec3& inside, const glm::vec3& outside) const {
    const glm::vec2 a = glm::clamp(Local(inside), -halfSize_, halfSize_);
    const glm::vec2 b = Local(outside);
    const glm::vec2 d = b - a;
    // The first of the four lines the way crosses on its way out.
    float best = std::numeric_limits<float>::infinity();
    RoofEdge edge = RoofEdge::Front;
    auto consider = [&](float from, float delta, float bound, RoofEdge e) {
        if (std::abs(delta) < 1e-6f)
            return;
        const float t = (bound - from) / delta;
        if (t >= 0.0f && t < best) {
            best = t;
            edge = e;
        }
    };
    if (d.y > 0.0f)
        consider(a.y, d.y, halfSize_.y, RoofEdge::Front);
    if (d.y < 0.0f)
        consider(a.y, d.y, -halfSize_.y, RoofEdge::Back);
    if (d.x > 0.0f)
        consider(a.x, d.x, halfSize_.x, RoofEdge::Right);
    if (d.x < 0.0f)
        consider(a.x, d.x, -halfSize_.x, RoofEdge::Left);
    if (best <= 1.0f)
        return MakeExit(edge, a + d * best);

    // Still over the rectangle: the edge its end is nearest.
    const float toFront = halfSize_.y - b.y, toBack = b.y + halfSize_.y;
    const float toRight = halfSize_.x - b.x, toLeft = b.x + halfSize_.x;
    const float nearest = std::min({toFront, toBack, toRight, toLeft});
    edge = nearest == toFront  ? RoofEdge::Front
           : nearest == toBack ? RoofEdge::Back
           : nearest == toLeft ? RoofEdge::Left
                               : RoofEdge::Right;
    return MakeExit(edge, b);
}

}  // namespace velmora
