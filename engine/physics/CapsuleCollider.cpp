/*
 * Stores radius and height as magnitudes and clamps the axis to 0..2, so 5 becomes 2, before
 * requesting a rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center)
    : radius_(std::abs(radius)),
      height_(std::abs(height)),
      direction_(std::clamp(direction, 0, 2)) {
    // The collider is in no world yet, so this only stores the centre.
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

}  // namespace engine
