#include "velmora/course/trampolines/VelocityCalculator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace velmora {

namespace {
// What a broken launch falls back to: the usual gravity, and an apex this far above the
// higher of start and target.
constexpr float kFallbackGravity = -9.81f;
constexpr float kFallbackClearance = 1.0f;
}  // namespace

VelocityCalculator VelocityCalculator::CalculateLaunchData(const glm::vec3& o, const glm::vec3& t,
                                                           float h) {
    return CalculateLaunchData(o, t, h, engine::Physics::Gravity().y);
}

VelocityCalculator VelocityCalculator::CalculateLaunchData(const glm::vec3& o, const glm::vec3& t,
                                                           float h, float g) {
    const float rise = t.y - o.y;
    if (!std::isfinite(rise) || !std::isfinite(t.x - o.x) || !std::isfinite(t.z - o.z)) {
        engine::Log::Warn(
            "Trampoline launch from ({}, {}, {}) to ({}, {}, {}): not a finite "
            "point; no launch",
            o.x, o.y, o.z, t.x, t.y, t.z);
        return VelocityCalculator(glm::vec3(0.0f), 0.0f);
    }
    // Outside these the formulas below take square roots of negatives or divide by zero,
    // and the NaN would end up in a rigid body.
    std::string broken;
    if (!(g < 0.0f) || !std::isfinite(g)) {
        broken = fmt::format("gravity {} does not point down", g);
        g = kFallbackGravity;
    }
    if (!(h > 0.0f) || !std::isfinite(h) || h < rise) {
        broken += fmt::format("{}height {} does not clear the target {} above the start",
                              broken.empty() ? "" : ", ", h, rise);
        h = std::max(rise, 0.0f) + kFallbackClearance;
    }
    if (!broken.empty())
        engine::Log::Warn("Trampoline launch: {}; launching under gravity {} over {}", broken, g,
                          h);
    const glm::vec3 d(t.x - o.x, 0.0f, t.z - o.z);
    const float tUp = std::sqrt(h * -2.0f / g);
    const float tDown = std::sqrt(2.0f * (rise - h) / g);
    const float flight = tUp + tDown;
    const float vUp = std::sqrt(g * -2.0f * h);
    const glm::vec3 velocity = d / flight + glm::vec3(0.0f, vUp, 0.0f);
    return VelocityCalculator(velocity, flight);
}

glm::vec3 VelocityCalculator::PointAt(const glm::vec3& o, const glm::vec3& v, float g, float t) {
    return o + v * t + glm::vec3(0.0f, 0.5f * g * t * t, 0.0f);
}

void VelocityCalculator::DrawGizmos(const glm::vec3&, const glm::vec3&, float, const glm::vec3&) {}

}  // namespace velmora
