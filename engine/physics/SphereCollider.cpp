/*
 * Stores a sphere's radius as an absolute value, so a negative argument never leaves it negative.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

SphereCollider::SphereCollider(float radius, const glm::vec3& center) : radius_(std::abs(radius)) {
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

}  // namespace engine
