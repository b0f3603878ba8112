#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace velmora {

// What the billboard and the box stack do alike when a racer smashes them.
class ObstaclePiecesBreaker {
  public:
    static constexpr float kKnockRadius = 1.75f;

    // The pieces' bodies: every body on the container and its active descendants.
    static std::vector<engine::Rigidbody*> CollectBodies(engine::Node* container);

    // Frees the pieces (they drop, shrink after 0.7 s over 0.5 s, then hide) and knocks
    // every "Ignore Unit" piece within reach of the racer along direction × force.
    static void Break(const std::vector<engine::Rigidbody*>& pieces, const glm::vec3& racerPosition,
                      const glm::vec3& forceDirection, float force);
};

}  // namespace velmora
