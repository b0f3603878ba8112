/*
 * Sets a billboard's knock from the racer: 1.2 times its speed, along its heading node or, without
 * one, its own forward.
 */
#include "velmora/course/obstacles/ObstacleBillboardCollisionDetector.h"

#include "engine/core/Node.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

void ObstacleBillboardCollisionDetector::OnHit(UnitController& unit) {
    force = unit.UnitMoveSpeed() * 1.2f;
    engine::Node* heading = unit.UnitDirectionFollow();
    forceDirection = heading ? heading->Forward() : unit.GetNode().Forward();
}

}  // namespace velmora
