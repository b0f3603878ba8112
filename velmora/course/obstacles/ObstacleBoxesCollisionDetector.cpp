#include "velmora/course/obstacles/ObstacleBoxesCollisionDetector.h"

#include <glm/geometric.hpp>

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "velmora/course/obstacles/ObstaclePiecesBreaker.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

void ObstacleBoxesCollisionDetector::Awake() {
    rigidbodiesArray = ObstaclePiecesBreaker::CollectBodies(collidersContainer);
    if (triggerEnterListener)
        triggerEnterListener->Subscribe(this, &ObstacleBoxesCollisionDetector::OnUnitEnter);
    canHit = true;
}

void ObstacleBoxesCollisionDetector::OnDestroy() {
    if (triggerEnterListener)
        triggerEnterListener->Unsubscribe(this, &ObstacleBoxesCollisionDetector::OnUnitEnter);
}

void ObstacleBoxesCollisionDetector::OnUnitEnter(engine::Collider& other) {
    if (!canHit || !other.GetNode().CompareTag(Tags::Unit))
        return;
    unitControllerHit = other.GetNode().GetComponentInParent<UnitController>(true);
    if (!unitControllerHit)
        return;
    if (auto* movement = unitControllerHit->ForwardMovement())
        movement->RunTemporalSlowdownSpeed();
    canHit = false;
    if (jumpColliderGameObject)
        jumpColliderGameObject->SetActive(false);
    force = unitControllerHit->UnitMoveSpeed() * 1.35f;
    forceDirection = glm::normalize(unitControllerHit->GetNode().Forward());
    ObstaclePiecesBreaker::Break(rigidbodiesArray, unitControllerHit->GetNode().Position(),
                                 forceDirection, force);
}

}  // namespace velmora
