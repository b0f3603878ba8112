#pragma once

#include <cstdint>

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and world settings of the current app's physics world.
class Physics {
  public:
    // Nearest collider on the segment origin + t × normalize(direction), 0 ≤ t ≤
    // maxDistance, among the layers in the mask. Trigger volumes are hit too.
    // Ray casts made since the process began (benchmarks compare worlds by it).
    static std::uint64_t RaycastCount();
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask mask, RaycastHit& hit);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        LayerMask mask = LayerMask::Everything());

    // Every collider on the mask's layers that overlaps the sphere, triggers included, in
    // creation order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = LayerMask::Everything());
    // The same into a list the caller keeps, so that a query made during play need not
    // allocate once the list has grown.
    static void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                              std::vector<Collider*>& out);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& g);

    // With automatic simulation off the fixed steps leave the world alone until it is
    // switched on again (or Simulate is called).
    static bool AutoSimulation();
    static void SetAutoSimulation(bool on);
    // One step by hand, with the same syncing and callbacks as an automatic one.
    static void Simulate(float dt);
};

}  // namespace engine
