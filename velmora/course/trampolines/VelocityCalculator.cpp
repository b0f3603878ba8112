#include "velmora/course/trampolines/VelocityCalculator.h"

#include <cmath>

#include "engine/physics/Physics.h"

namespace velmora {

VelocityCalculator VelocityCalculator::CalculateLaunchData(const glm::vec3& o, const glm::vec3& t,
                                                           float h) {
    return CalculateLaunchData(o, t, h, engine::Physics::Gravity().y);
}

VelocityCalculator VelocityCalculator::CalculateLaunchData(const glm::vec3& o, const glm::vec3& t,
                                                           float h, float g) {
    const glm::vec3 d(t.x - o.x, 0.0f, t.z - o.z);
    const float tUp = std::sqrt(h * -2.0f / g);
    const float tDown = std::sqrt(2.0f * ((t.y - o.y) - h) / g);
    const float flight = tUp + tDown;
    const float vUp = std::sqrt(g * -2.0f * h);
    const float sign = g >= 0.0f ? 1.0f : -1.0f;
    const glm::vec3 velocity = d / flight + glm::vec3(0.0f, 1.0f, 0.0f) * vUp * -sign;
    return VelocityCalculator(velocity, flight);
}

glm::vec3 VelocityCalculator::PointAt(const glm::vec3& o, const glm::vec3& v, float g, float t) {
    return o + v * t + glm::vec3(0.0f, 0.5f * g * t * t, 0.0f);
}

void VelocityCalculator::DrawGizmos(const glm::vec3&, const glm::vec3&, float, const glm::vec3&) {}

}  // namespace velmora
