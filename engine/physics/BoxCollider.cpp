/*
 * Stores a box's size as magnitudes, so (-2, 1, 1) becomes (2, 1, 1), before requesting a rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : size_(glm::abs(size)) {
    SetCenter(center);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

}  // namespace engine
