/*
 * Turns a jump request into a launch by overwriting the body's velocity, after setting the
 * matching animation. The launch's climb and along-course speed last only while
 * UnitForwardMovement treats the racer as airborne, since its grounded drive replaces the whole
 * velocity.
 */
#include "velmora/units/base/UnitJumpController.h"

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

void UnitJumpController::Awake() {
    InitData();
}

void UnitJumpController::InitData() {
    animationsController = GetNode().GetComponent<UnitAnimationsController>();
    unitController = GetNode().GetComponent<UnitController>();
    rigidbody = GetNode().GetComponent<engine::Rigidbody>();
}

glm::vec3 UnitJumpController::JumpVelocity(const glm::vec3& forward, float jumpForce,
                                           float jumpForceMultiply, float upliftModifier) {
    // Uplift sets only the angle, the two force factors only the speed. Heading (0, 0, 1) with
    // uplift 1.7, multiplier 1.7 and force 10 gives about (0, 14.7, 8.6), 17 in length. Heading
    // and uplift must not cancel to a zero vector.
    const glm::vec3 direction =
        glm::normalize(glm::vec3(0.0f, 1.0f, 0.0f) * upliftModifier + forward);
    return direction * jumpForceMultiply * jumpForce;
}

void UnitJumpController::Jump(float jumpForceMultiply, float upliftModifier, bool jumpAnimation,
                              int jumpAnimationType) {
    if (jumpAnimation)
        animationsController->SetJumpAnimation(jumpAnimationType);
    rigidbody->SetVelocity(
        JumpVelocity(GetNode().Forward(), jumpForce, jumpForceMultiply, upliftModifier));
}

void UnitJumpController::FinishJump(glm::vec3 jumpDirection) {
    animationsController->SetFinishJump();
    // Taken as a finished velocity; jumpForce does not scale it.
    rigidbody->SetVelocity(jumpDirection);
}

}  // namespace velmora
