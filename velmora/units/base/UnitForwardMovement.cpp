#include "velmora/units/base/UnitForwardMovement.h"

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

glm::vec3 UnitForwardMovement::DriveVelocity(const glm::vec3& forwardForceDirection,
                                             const glm::vec3& currentVelocity, bool grounded) {
    if (grounded)
        return forwardForceDirection;
    // With a drive of (2, 0, 9) and a current velocity of (0, 6, 12), an airborne racer gets (2,
    // 6, 12): it can still steer sideways while the jump arc carries on.
    return {forwardForceDirection.x, currentVelocity.y, currentVelocity.z};
}

void UnitForwardMovement::Awake() {
    InitData();
}

void UnitForwardMovement::InitData() {
    engine::Node& node = GetNode();
    unitAnimationsController = node.GetComponent<UnitAnimationsController>();
    unitController = node.GetComponent<UnitController>();
    rigidbody = node.GetComponent<engine::Rigidbody>();
    if (unitController)
        Own(unitController->UnitOnActivated.Connect(this, &UnitForwardMovement::ResetData));
    boostSpeed_ = 1.0f;
}

void UnitForwardMovement::OnEnable() {
    if (modelTransform)
        modelTransform->SetLocalEulerAngles(glm::vec3(0.0f));
}

void UnitForwardMovement::ResetData() {
    if (modelTransform)
        modelTransform->SetLocalEulerAngles(glm::vec3(0.0f));
    rigidbody->SetVelocity(glm::vec3(0.0f));
    // The flag starts false, so unless SetCanMove is called, the drive writes no velocity before
    // the first activation.
    canMove = true;
    isTouching = false;
    currentMoveForce = 0.0f;
    currentMoveForceLerp = 0.0f;
}

void UnitForwardMovement::AnimateLerpForce(float target) {
    // Both tweens write the same two force fields, so a leftover one would fight the new ramp. The
    // ramp starts from the present lerp value and takes 0.5 s whatever the gap: from 0 to 10 it
    // passes 5 after 0.25 s, and a stop at that point fades from 5.
    moveForceLerpTween.Kill();
    slowDownEffectTween.Kill();
    moveForceLerpTween =
        engine::Tween::To([this] { return currentMoveForceLerp; },
                          [this](float v) { currentMoveForceLerp = v; }, target, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this)
            .OnUpdate([this] { currentMoveForce = currentMoveForceLerp; });
}

void UnitForwardMovement::StartMoveForward() {
    isTouching = true;
    AnimateLerpForce(moveForce);
    unitController->StartRunning();
    OnStartForwardMoving();
    // Start and stop tilt the same model, so the earlier tilt is ended before a new one begins
    // from wherever the model now leans.
    rotationTween.Kill();
    if (modelTransform)
        rotationTween = engine::Tween::DoLocalRotate(*modelTransform, glm::vec3(20.0f, 0.0f, 0.0f),
                                                     0.5f, engine::RotateMode::Fast)
                            .SetEase(engine::Ease::OutSine);
}

void UnitForwardMovement::StopMoveForward() {
    isTouching = false;
    // The racer coasts down over half a second rather than halting, because canMove stays set and
    // the fading force is still written each frame.
    AnimateLerpForce(0.0f);
    unitController->StopRunning();
    rotationTween.Kill();
    if (modelTransform)
        rotationTween = engine::Tween::DoLocalRotate(*modelTransform, glm::vec3(0.0f), 0.5f,
                                                     engine::RotateMode::Fast)
                            .SetEase(engine::Ease::InSine);
}

void UnitForwardMovement::SetNormalMoveSpeed() {
    // A ramp left running would overwrite the full force on its next update.
    moveForceLerpTween.Kill();
    currentMoveForce = moveForce;
}

void UnitForwardMovement::RunTemporalSlowdownSpeed() {
    slowDownEffectTween.Kill();
    // Two yoyo loops of 0.3 s each dip the force and bring it back to where it began: with
    // moveForce 10 at full speed it goes 10, 3, 10 within 0.6 s.
    slowDownEffectTween =
        engine::Tween::To([this] { return currentMoveForceLerp; },
                          [this](float v) { currentMoveForceLerp = v; }, 0.3f * moveForce, 0.3f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetTarget(this)
            .OnUpdate([this] { currentMoveForce = currentMoveForceLerp; });
}

void UnitForwardMovement::Update() {
    StartAddForwardForce();
}

void UnitForwardMovement::StartAddForwardForce() {
    forwardForceDirection = GetNode().Forward() * currentMoveForce * boostSpeed_;
    // With canMove off, the body keeps the velocity that physics or a launch gave it, while the
    // animation speed below is still updated.
    if (canMove)
        rigidbody->SetVelocity(
            DriveVelocity(forwardForceDirection, rigidbody->Velocity(), isGrounded));
    CalculateForwardVelocitySpeed();
    if (unitAnimationsController)
        unitAnimationsController->OnUpdateVelocity(forwardVelocitySpeed);
}

void UnitForwardMovement::CalculateForwardVelocitySpeed() {
    const glm::vec3 v = rigidbody->Velocity();
    horizontalVelocity = glm::vec3(v.x, 0.0f, v.z);
    // Height is left out so that climbing or falling doesn't look like running: a velocity of (3,
    // -8, 4) with moveForce 10 gives 5 / 10 = 0.5. Boost can lift the ratio above 1, and a zero
    // moveForce yields 0 instead of a division by zero.
    forwardVelocitySpeed = moveForce != 0.0f ? glm::length(horizontalVelocity) / moveForce : 0.0f;
}

}  // namespace velmora
