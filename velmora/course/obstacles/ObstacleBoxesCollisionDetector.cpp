#include "velmora/course/obstacles/ObstacleBoxesCollisionDetector.h"

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitForwardMovement.h"

namespace velmora {

void ObstacleBoxesCollisionDetector::OnHit(UnitController& unit) {
    if (auto* movement = unit.ForwardMovement())
        movement->RunTemporalSlowdownSpeed();
    if (jumpColliderGameObject)
        jumpColliderGameObject->SetActive(false);
    // Read after the slowdown call, so swapping the two could change the force.
    force = unit.UnitMoveSpeed() * 1.35f;
    forceDirection = glm::normalize(unit.GetNode().Forward());
}

}  // namespace velmora
