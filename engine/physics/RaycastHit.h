#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

// The nearest hit of a ray cast.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's body, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
