#include "velmora/course/obstacles/ObstacleBillboardCollisionDetector.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "velmora/course/obstacles/ObstaclePiecesBreaker.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

void ObstacleBillboardCollisionDetector::Awake() {
    rigidbodiesArray = ObstaclePiecesBreaker::CollectBodies(collidersContainer);
    if (triggerEnterListener)
        triggerEnterListener->Subscribe(this, &ObstacleBillboardCollisionDetector::OnUnitEnter);
    canHit = true;
}

void ObstacleBillboardCollisionDetector::OnDestroy() {
    if (triggerEnterListener)
        triggerEnterListener->Unsubscribe(this, &ObstacleBillboardCollisionDetector::OnUnitEnter);
}

void ObstacleBillboardCollisionDetector::OnUnitEnter(engine::Collider& other) {
    if (!canHit || !other.GetNode().CompareTag(Tags::Unit))
        return;
    unitControllerHit = other.GetNode().GetComponentInParent<UnitController>(true);
    if (!unitControllerHit)
        return;
    canHit = false;
    force = unitControllerHit->UnitMoveSpeed() * 1.2f;
    engine::Node* heading = unitControllerHit->UnitDirectionFollow();
    forceDirection = heading ? heading->Forward() : unitControllerHit->GetNode().Forward();
    ObstaclePiecesBreaker::Break(rigidbodiesArray, unitControllerHit->GetNode().Position(),
                                 forceDirection, force);
}

}  // namespace velmora
