#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

// A solid contact as seen by one of the two colliders.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static one
    Collider* thisCollider = nullptr;  // the collider receiving the callback
    glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's
    std::vector<ContactPoint> contacts;

    // The other collider's node.
    Node& GetNode() const;
};

}  // namespace engine
