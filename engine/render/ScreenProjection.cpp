#include "engine/render/ScreenProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace engine {

float PixelsPerUnit(const Camera& camera, float depth, float screenHeight) {
    const float tanHalf = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    return screenHeight / (2.0f * depth * tanHalf);
}

glm::vec3 WorldForScreenOffset(const Camera& camera, const glm::vec3& natural, glm::vec2 offset) {
    const Node& cam = camera.GetNode();
    const glm::vec3 right = cam.Right(), up = cam.Up();
    const glm::vec2 s0 = glm::vec2(camera.WorldToScreenPoint(natural));
    const glm::vec2 dr = glm::vec2(camera.WorldToScreenPoint(natural + right)) - s0;
    const glm::vec2 du = glm::vec2(camera.WorldToScreenPoint(natural + up)) - s0;
    const float det = dr.x * du.y - dr.y * du.x;
    if (std::abs(det) < 1e-6f)
        return natural;
    const float a = (offset.x * du.y - offset.y * du.x) / det;
    const float b = (dr.x * offset.y - dr.y * offset.x) / det;
    return natural + right * a + up * b;
}

float Approach(float current, float target, float rate, float dt) {
    const float t = std::clamp(rate * dt, 0.0f, 1.0f);
    const float next = current + (target - current) * t;
    return std::abs(next - target) < 0.005f ? target : next;
}

}  // namespace engine
