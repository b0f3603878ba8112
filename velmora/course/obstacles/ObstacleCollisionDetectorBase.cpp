#include "velmora/course/obstacles/ObstacleCollisionDetectorBase.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/course/obstacles/ObstaclePiecesBreaker.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

void ObstacleCollisionDetectorBase::Awake() {
    rigidbodiesArray = ObstaclePiecesBreaker::CollectBodies(collidersContainer);
    if (triggerEnterListener)
        Own(triggerEnterListener->Connect(this, &ObstacleCollisionDetectorBase::OnUnitEnter));
    canHit = true;
}

void ObstacleCollisionDetectorBase::OnUnitEnter(engine::Collider& other) {
    if (!canHit || !other.GetNode().CompareTag(Tags::Unit))
        return;
    // The tag sits on the collider's node while the controller may be on a parent. A tagged
    // collider without a controller leaves the obstacle whole and still breakable.
    unitControllerHit = other.GetNode().GetComponentInParent<UnitController>(true);
    if (!unitControllerHit)
        return;
    canHit = false;
    // Must come before Break, which reads the force and forceDirection set here.
    OnHit(*unitControllerHit);
    ObstaclePiecesBreaker::Break(rigidbodiesArray, unitControllerHit->GetNode().Position(),
                                 forceDirection, force);
    GameSounds::PlayAt(GameSound::ObstacleBreak, GetNode().Position());
}

}  // namespace velmora
