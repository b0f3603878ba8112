#pragma once

#include <glm/vec3.hpp>

namespace engine {

// One point of a solid contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points away from the other collider, towards the one receiving the callback.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Negative while the two overlap.
    float separation = 0.0f;
};

}  // namespace engine
