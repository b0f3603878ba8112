#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Required.h"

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

// What a breakable obstacle is built with: the node holding its pieces and its trigger.
struct ObstacleRefs {
    engine::Required<engine::Node*> collidersContainer;
    engine::Required<corvane::TriggerEnterListener*> triggerEnterListener;
};

// A breakable obstacle: the first racer to run into its trigger breaks it, and its pieces are
// knocked along a direction with a force the kind of obstacle chooses.
class ObstacleCollisionDetectorBase : public engine::Component, public ObstacleRefs {
  public:
    using Refs = ObstacleRefs;
    explicit ObstacleCollisionDetectorBase(Refs refs) : Refs(std::move(refs)) {}

    bool CanHit() const { return canHit; }
    float Force() const { return force; }
    const glm::vec3& ForceDirection() const { return forceDirection; }
    // The racer that broke it; null while it stands.
    UnitController* UnitControllerHit() const { return unitControllerHit; }

    void Awake() override;

  protected:
    // Sets force and forceDirection for the racer that broke the obstacle, and does
    // whatever else this kind of obstacle does to it.
    virtual void OnHit(UnitController& unit) = 0;

    float force = 0.0f;
    glm::vec3 forceDirection{0.0f, 0.0f, 1.0f};

  private:
    void OnUnitEnter(engine::Collider& other);

    bool canHit = true;
    std::vector<engine::Rigidbody*> rigidbodiesArray;
    UnitController* unitControllerHit = nullptr;
};

}  // namespace velmora
