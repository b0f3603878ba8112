#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Node;
class Rigidbody;
}  // namespace engine
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

class UnitController;

// A billboard on a rooftop: the first racer to run into it smashes it, and its pieces fly on the
// way the racer was heading.
class ObstacleBillboardCollisionDetector : public engine::Component {
  public:
    engine::Node* collidersContainer = nullptr;
    corvane::TriggerEnterListener* triggerEnterListener = nullptr;

    bool CanHit() const { return canHit; }
    float Force() const { return force; }
    const glm::vec3& ForceDirection() const { return forceDirection; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnUnitEnter(engine::Collider& other);

    bool canHit = true;
    glm::vec3 forceDirection{0.0f, 0.0f, 1.0f};
    float force = 0.0f;
    std::vector<engine::Rigidbody*> rigidbodiesArray;
    UnitController* unitControllerHit = nullptr;
};

}  // namespace velmora
