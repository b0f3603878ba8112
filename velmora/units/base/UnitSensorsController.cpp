#include "velmora/units/base/UnitSensorsController.h"

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "velmora/course/trampolines/GetTrampolineData.h"
#include "velmora/interfaces/ITrampolineData.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

namespace {
// Through the collider's GetTrampolineData; a collider the course left without one is
// read the same way that component would, from the node and its ancestors.
ITrampolineData* TrampolineDataOf(const engine::Node& node) {
    if (const auto* get = node.GetComponent<GetTrampolineData>())
        return get->ObstacleTrampolineData();
    return node.GetComponentInParent<ITrampolineData>(true);
}
}  // namespace

void UnitSensorsController::Awake() {
    InitData();
}

void UnitSensorsController::InitData() {
    unitController = GetNode().GetComponent<UnitController>();
    forwardRayMaxDistance =
        glm::distance(forwardRayStartPoint->Position(), forwardRayEndPoint->Position());
    downRayMaxDistance = glm::distance(downRayStartPoint->Position(), downRayEndPoint->Position());
    Own(unitController->UnitOnActivated.Connect(this, &UnitSensorsController::ResetData));
    Own(unitController->UnitOnRespawn.Connect(this, &UnitSensorsController::UnitOnRespawn));
    groundMask = engine::LayerMask::GetMask({"Ground"});
    obstacleMask = engine::LayerMask::GetMask({"Obstacle"});
    canCheckCollisions = false;
    canCastRays = false;
    canCastDownRay = true;
    StartRoutine(UpdateSensor());
}

void UnitSensorsController::ResetData() {
    // Ends the wait that lets OnCollisionStay activate the racer, so continued touching doesn't
    // activate it again.
    awaitingGround = false;
    canCastRays = true;
    canCastDownRay = true;
    canCheckCollisions = true;
    // A wall seen before the reset must not turn the next contact into a crash before a fresh ray
    // is cast.
    forwardGroundRayResult = false;
}

void UnitSensorsController::UnitOnRespawn() {
    // Contacts have to be read again here, because it is touching the ground that activates a
    // respawned racer. CanCastRays is left as it was; activation sets it.
    canCheckCollisions = true;
    awaitingGround = true;
}

void UnitSensorsController::StartSensor() {
    canCastRays = true;
    canCheckCollisions = true;
}

void UnitSensorsController::StopSensor() {
    // Contacts stay on, unlike in CloseSensor. Neither method stops the forward ground ray or the
    // leg ray, which the routine casts regardless.
    canCastRays = false;
}

void UnitSensorsController::CloseSensor() {
    canCastRays = false;
    canCheckCollisions = false;
}

glm::vec3 UnitSensorsController::Ray1Direction() const {
    return forwardRayEndPoint->Position() - forwardRayStartPoint->Position();
}

glm::vec3 UnitSensorsController::Ray2Direction() const {
    return downRayEndPoint->Position() - downRayStartPoint->Position();
}

int UnitSensorsController::RandomJumpVariant() {
    return engine::Random::Value() > 0.5f ? 1 : 0;
}

engine::Routine UnitSensorsController::UpdateSensor() {
    co_await engine::Seconds(0.2);
    while (true) {
        if (canCastRays)
            CastRays();
        // Cast even when canCastRays is off, since OnCollisionEnter relies on a current result to
        // tell a wall from a floor.
        CastForwardGroundRay();
        co_await engine::NextFrame();
        CastLegsDownGroundRay();
    }
}

void UnitSensorsController::CastForwardGroundRay() {
    forwardGroundRayResult = engine::Physics::Raycast(
        forwardRayStartPoint->Position(), Ray1Direction(), forwardRayMaxDistance, groundMask);
}

void UnitSensorsController::CastLegsDownGroundRay() {
    // Starting 1 above the node keeps the origin out of the ground. Pointing straight down, a ray
    // of 1.7 reaches 0.7 below the node's position.
    const glm::vec3 origin = GetNode().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 direction = Ray2Direction() + glm::vec3(0.0f, -1.7f, 0.0f);
    legsDownRayResult = engine::Physics::Raycast(origin, direction, 1.7f, groundMask);
    unitController->GroundIsNear(legsDownRayResult);
    // Running off an edge becomes a jump; a racer already in the air, or one not allowed to jump,
    // is left alone.
    if (!legsDownRayResult && !unitController->IsJumping() && unitController->CanJump())
        unitController->StartJumping(1.7f, 1.7f, false, true, RandomJumpVariant());
}

void UnitSensorsController::CastRays() {
    forwardObstacleRayResult =
        engine::Physics::Raycast(forwardRayStartPoint->Position(), Ray1Direction(),
                                 forwardRayMaxDistance, obstacleMask, forwardRayHit);
    if (canCastDownRay) {
        downRayResult = engine::Physics::Raycast(downRayStartPoint->Position(), Ray2Direction(),
                                                 downRayMaxDistance, groundMask);
        // Missing ground takes priority over an obstacle ahead: the edge jump starts and the
        // obstacle result is not used in this pass.
        if (!downRayResult) {
            unitController->StartJumping(1.7f, 1.7f, false, true, RandomJumpVariant());
            return;
        }
        if (!forwardObstacleRayResult)
            return;
    } else {
        // With the down ray off, as after a trampoline, empty space below is expected and only an
        // obstacle ahead can start a jump.
        downRayResult = false;
        if (!forwardObstacleRayResult)
            return;
    }
    if (unitController->IsJumping())
        return;

    obstacleTrampolineData =
        forwardRayHit.collider ? TrampolineDataOf(forwardRayHit.collider->GetNode()) : nullptr;
    // An obstacle without trampoline data is simply jumped over, using the same strength as an
    // edge jump but no jump animation.
    if (!obstacleTrampolineData) {
        unitController->StartJumping(1.7f, 1.7f, false, false, 0);
        return;
    }
    // Hopping onto a trampoline needs less than clearing an obstacle: given to JumpVelocity with a
    // jumpForce of 10, these multipliers mean speeds of 10.4 and 13 against 17.
    switch (obstacleTrampolineData->TrampolineType()) {
        case TrampolineType::Finish:
            unitController->StartJumping(1.04f, 1.6f, false, false, 0);
            break;
        case TrampolineType::Simple:
            unitController->StartJumping(1.3f, 2.0f, false, false, 0);
            break;
    }
}

void UnitSensorsController::OnCollisionEnter(const engine::Collision& collision) {
    if (!canCheckCollisions)
        return;
    const engine::Node& other = collision.GetNode();
    // Racers bumping into each other neither land nor crash.
    if (other.CompareTag(Tags::Unit))
        return;
    if (unitController->IsJumping()) {
        if (!other.CompareTag(Tags::Ground))
            return;
        // Ground touched with none ahead is a floor, so this is a landing; ground ahead as well
        // means the racer flew into the side of a platform. Points are collected before the jump
        // is ended, and the down ray comes back on for the next edge.
        if (!forwardGroundRayResult) {
            unitController->OnJumpPointsCollect();
            unitController->DoneJumping();
            unitController->UnitOnGround();
            canCastDownRay = true;
        } else {
            canCastDownRay = false;
            canCheckCollisions = false;
            CloseSensor();
            unitController->HitUnit();
        }
        return;
    }
    // Tested before the crash rule, so a dead racer set down facing a wall is activated rather
    // than hit again.
    if (other.CompareTag(Tags::Ground) && unitController->IsDead()) {
        canCastDownRay = true;
        unitController->UnitActivated();
        return;
    }
    // While running, touching the floor or brushing something is harmless unless the forward ray
    // also sees ground ahead.
    if (!forwardGroundRayResult)
        return;
    canCastDownRay = false;
    // Switched off before the report so that further contacts from the same crash don't hit the
    // racer twice.
    canCheckCollisions = false;
    unitController->HitUnit();
}

void UnitSensorsController::OnCollisionStay(const engine::Collision& collision) {
    // This runs for as long as contact lasts, so the flag confines it to the time between a
    // respawn and the activation that follows.
    if (!awaitingGround || !canCheckCollisions)
        return;
    if (!collision.GetNode().CompareTag(Tags::Ground) || !unitController->IsDead() ||
        unitController->IsJumping())
        return;
    canCastDownRay = true;
    unitController->UnitActivated();
}

void UnitSensorsController::OnTriggerEnter(engine::Collider& other) {
    const engine::Node& volume = other.GetNode();
    if (volume.CompareTag(Tags::PlatformTrigger))
        return;
    if (volume.CompareTag(Tags::Trampoline)) {
        // During the flight there may be no ground below, and an edge jump started then would
        // compete with the trampoline's launch. A proper landing turns the ray on again.
        canCastDownRay = false;
        obstacleTrampolineData = TrampolineDataOf(volume);
        if (obstacleTrampolineData) {
            switch (obstacleTrampolineData->TrampolineType()) {
                case TrampolineType::Finish:
                    OnTriggerFinishTrampoline();
                    break;
                case TrampolineType::Simple:
                    OnTriggerSimpleTrampoline();
                    break;
            }
        }
    }
    // Counts only in mid-air, where it forces a further jump; the jump animation plays about half
    // the time.
    if (unitController->IsJumping() && volume.CompareTag(Tags::JumpObstacle)) {
        canCastDownRay = false;
        unitController->StartJumping(1.3f, 2.0f, true, engine::Random::Value() > 0.5f, 0);
    }
}

void UnitSensorsController::OnTriggerSimpleTrampoline() {
    // Strength and uplift come from the trampoline itself, unlike the fixed values used when a ray
    // merely sees one ahead.
    unitController->StartJumping(obstacleTrampolineData->JumpForceMultiply(),
                                 obstacleTrampolineData->UpliftModifier(), true, true, 1);
}

void UnitSensorsController::OnTriggerFinishTrampoline() {
    unitController->StartJumpingOnFinish(
        obstacleTrampolineData->GetJumpDirection(legsTransform->Position()),
        obstacleTrampolineData->HoopPosition(), obstacleTrampolineData->BonusType());
}

}  // namespace velmora
