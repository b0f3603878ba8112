#include "velmora/units/base/UnitController.h"

#include <glm/geometric.hpp>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/RequireConfigured.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "velmora/ball/UnitBallController.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitAnimationsStates.h"
#include "velmora/units/base/UnitDeathTrigger.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/base/UnitHorizontalMovement.h"
#include "velmora/units/base/UnitJumpController.h"
#include "velmora/units/base/UnitSensorsController.h"

namespace velmora {

using corvane::PubSubManager;

void UnitController::Awake() {
    engine::RequireConfigured(*this, {{"unitBallController", unitBallController}});
    InitData();
}
void UnitController::OnDestroy() {
    TearDown();
}

// Length of the whole velocity, vertical part included: 3 forward and 4 up gives 5.
float UnitController::UnitMoveSpeed() const {
    return rigidbody ? glm::length(rigidbody->Velocity()) : 0.0f;
}

void UnitController::InitData() {
    Own(PubSubManager::Connect<TimerCountDoneEvent>(this, &UnitController::TimeCountDone));
    Own(PubSubManager::Connect<UnitsPrepareForRunningEvent>(this,
                                                            &UnitController::PrepareForRunning));

    engine::Node& node = GetNode();
    rigidbody = node.GetComponent<engine::Rigidbody>();
    unitTraveledDataController = node.GetComponent<UnitTraveledDataController>();
    unitAnimationsController = node.GetComponent<UnitAnimationsController>();
    unitHorizontalMovement = node.GetComponent<UnitHorizontalMovement>();
    unitSensorsController = node.GetComponent<UnitSensorsController>();
    unitForwardMovement = node.GetComponent<UnitForwardMovement>();
    unitJumpController = node.GetComponent<UnitJumpController>();
    unitDeathTrigger = node.GetComponent<UnitDeathTrigger>();

    canJump = false;
    isHit_ = false;
    canHit = true;
    if (unitForwardMovement)
        unitForwardMovement->SetIsGrounded(true);
}

void UnitController::TearDown() {}

void UnitController::PrepareForRunning() {
    unitAnimationsController->SetAnimationState(UnitAnimationsStates::PrepareForRunning);
}

void UnitController::TimeCountDone() {
    canJump = true;
    // The routine loops without end, so the flag keeps a second countdown event from starting
    // another one beside it.
    if (!jumpStateRoutineRunning_) {
        jumpStateRoutineRunning_ = true;
        StartRoutine(UpdateJumpState());
    }
    ActivateUnit();
    UnitActivated();
    unitTraveledDataController->ActivatePlaceText();
}

// Acts as the jump cooldown. StartJumping clears canJump; the next pass sees that, waits
// waitToResetJumpState seconds and opens it again. A unit that is hit or dead does not begin the
// wait.
engine::Routine UnitController::UpdateJumpState() {
    while (true) {
        if (!canJump && !isHit_ && !isDead_) {
            co_await engine::Seconds(waitToResetJumpState);
            canJump = true;
        }
        // Yields on every pass; without it the loop would spin forever inside one frame.
        co_await engine::NextFrame();
    }
}

// Clears isDead_, which Respawn leaves as it is. StartRunning and StopRunning do nothing until
// that has happened.
void UnitController::UnitActivated() {
    UnitOnActivated.Invoke();
    unitForwardMovement->SetIsGrounded(true);
    isDead_ = false;
}

void UnitController::StartRunning() {
    if (isDead_)
        return;
    isMovingForward_ = true;
    unitSensorsController->StartSensor();
    unitBallController->StartMoveIdleAnimation();
}

void UnitController::StopRunning() {
    if (isDead_)
        return;
    isMovingForward_ = false;
    unitSensorsController->StopSensor();
    unitBallController->StopMoveIdleAnimation();
}

// The cooldown comes first and applies to forced jumps too: forceJump only overrides the check for
// a unit that is already jumping or dead. The sensor stopped here is started again by
// UnitOnGround.
void UnitController::StartJumping(float jumpForceMultiply, float upliftModifier, bool forceJump,
                                  bool jumpAnimation, int jumpAnimationType) {
    if (!canJump)
        return;
    canJump = false;
    unitBallController->StopMoveIdleAnimation();
    unitSensorsController->StopSensor();
    unitAnimationsController->SetGroundState(false);
    unitForwardMovement->SetNormalMoveSpeed();
    if (unitForwardMovement->IsGrounded())
        unitForwardMovement->SetIsGrounded(false);
    if (forceJump || (!isJumping_ && !isDead_)) {
        isJumping_ = true;
        unitJumpController->Jump(jumpForceMultiply, upliftModifier, jumpAnimation,
                                 jumpAnimationType);
        UnitOnMoment.Invoke(UnitMoment::Jumped);
    }
}

// Does not consult canJump, so a finish jump works during the cooldown. Forward movement is
// switched off first, leaving the flight to the jump controller.
void UnitController::StartJumpingOnFinish(glm::vec3 jumpDirection, glm::vec3 /*hoopPosition*/,
                                          int bonusType) {
    unitForwardMovement->SetCanMove(false);
    if (unitForwardMovement->IsGrounded()) {
        unitForwardMovement->SetIsGrounded(false);
        unitAnimationsController->SetGroundState(false);
    }
    unitBallController->StopMoveIdleAnimation();
    unitBallController->OnFinishJump();
    unitForwardMovement->SetNormalMoveSpeed();
    unitHorizontalMovement->LookOnFinishJump(jumpDirection);
    unitJumpController->FinishJump(jumpDirection);
    unitTraveledDataController->SetBonusType(bonusType);
    UnitOnMoment.Invoke(UnitMoment::FinishJumped);
}

void UnitController::UnitOnGround() {
    // Listeners are told before the flags change, so during this call the unit still counts as
    // jumping.
    UnitOnMoment.Invoke(UnitMoment::Landed);
    isJumping_ = false;
    unitForwardMovement->SetIsGrounded(true);
    if (!unitForwardMovement->IsTouching())
        unitForwardMovement->StopMoveForward();
    unitSensorsController->StartSensor();
}

// Ends a jump without a landing: no Landed moment is sent and the sensor is not restarted.
void UnitController::DoneJumping() {
    if (!isJumping_ || isDead_)
        return;
    isJumping_ = false;
    unitBallController->StartMoveIdleAnimation();
}

// Shared by HitUnit and UnitDead. Clearing canHit and setting isDead_ together closes both
// entrances, so a unit that was just hit cannot also die through UnitDead and report KnockedOut
// twice.
void UnitController::DeadFlags() {
    canHit = false;
    isJumping_ = false;
    isMovingForward_ = false;
    isDead_ = true;
    isHit_ = true;
    unitHorizontalMovement->SetCanRestrictRotation(false);
    unitSensorsController->StopSensor();
}

// Differs from UnitDead in playing the hit animation and ending in OnHit rather than OnDead.
void UnitController::HitUnit() {
    if (!canHit)
        return;
    DeadFlags();
    unitAnimationsController->SetHitAnimation();
    unitForwardMovement->SetCanMove(false);
    UnitDeactivated();
    UnitOnMoment.Invoke(UnitMoment::KnockedOut);
    OnHit();
}

void UnitController::UnitDead() {
    if (isDead_)
        return;
    DeadFlags();
    unitForwardMovement->SetCanMove(false);
    UnitDeactivated();
    UnitOnMoment.Invoke(UnitMoment::KnockedOut);
    OnDead();
}

// Hands the body back to physics. Freezing x and z keeps it from tipping over while it can still
// turn about y.
void UnitController::MakeBodyDynamicUpright() {
    rigidbody->SetIsKinematic(false);
    rigidbody->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                              engine::RigidbodyConstraints::FreezeRotationZ);
    unitHorizontalMovement->SetCanRestrictRotation(true);
}

void UnitController::KnockBack() {
    // The constraints have to go first: with rotation about x frozen, the torque below could not
    // topple the body.
    rigidbody->SetConstraints(engine::RigidbodyConstraints::None);
    rigidbody->AddForce(-2.5f * unitDirectionFollow->Forward(), engine::ForceMode::Impulse);
    rigidbody->AddTorque(glm::vec3(-1.0f, 0.0f, 0.0f) * 2.5f, engine::ForceMode::Impulse);
    // Bound to this unit, so it ends with it and can hold it bare, without an allocation.
    engine::Tween::DelayedCall(0.5f, [this] { OnDead(); }).SetTarget(this);
}

// Takes the body out of the simulation and removes leftover motion and tilt before asking for a
// respawn. The position is not changed here; the event carries the unit and its platform index to
// whoever handles it.
void UnitController::StopAndRequestRespawn() {
    rigidbody->SetIsKinematic(true);
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    GetNode().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PubSubManager::Publish(RespawnUnitEvent{this, respawnPlatformIndex_});
}

void UnitController::CreditJumpPoint() {
    unitTraveledDataController->PointsCollected(1.0f);
}

// Old jump and hit triggers are cleared before the Respawn trigger is set, so they cannot compete
// with it. Jumping is open at once, with no cooldown. OnRespawn and the listeners come last and
// see the flags already reset.
void UnitController::Respawn() {
    unitHorizontalMovement->ResetData();
    unitAnimationsController->ResetData();
    unitAnimationsController->SetAnimationState(UnitAnimationsStates::Respawn);
    isJumping_ = false;
    isMovingForward_ = false;
    isHit_ = false;
    canHit = true;
    canJump = true;
    unitForwardMovement->SetIsGrounded(true);
    OnRespawn();
    UnitOnRespawn.Invoke();
}

// Progress and death height stop updating before the unit begins to shrink away.
void UnitController::BallOnHoop() {
    UnitOnMoment.Invoke(UnitMoment::Scored);
    unitTraveledDataController->BlockUpdateZPosition();
    unitDeathTrigger->StopUpdateDieHeight();
    unitTraveledDataController->CloseObject();
    SlowDawnDrag(0.0f);
}

// Ignores its argument and does not touch drag: it waits 0.2 s, shrinks the node to nothing over
// 0.3 s, and so finishes about 0.5 s after the score.
void UnitController::SlowDawnDrag(float /*targetValue*/) {
    // Both tweens are bound to this unit, so they end with it and their callbacks can
    // hold it bare: that fits in the function objects without an allocation.
    engine::Tween::DelayedCall(0.2f, [this] {
        // InBack pulls back before it moves, so the unit swells slightly and then collapses.
        engine::Tween::DoScale(GetNode(), glm::vec3(0.0f), 0.3f)
            .SetEase(engine::Ease::InBack)
            .SetTarget(this)
            .OnComplete([this] {
                // The node is already inactive when OnBallOnHoop runs.
                GetNode().SetActive(false);
                OnBallOnHoop();
            });
    }).SetTarget(this);
}

void UnitController::HitBoxesEffect() {
    unitForwardMovement->RunTemporalSlowdownSpeed();
}

// Affects only the animation; the movement's grounded flag is left to UnitOnGround. Repeating the
// same ray result is harmless, as SetGroundState ignores it.
void UnitController::GroundIsNear(bool legsDownRayResult) {
    unitAnimationsController->SetGroundState(legsDownRayResult);
}

}  // namespace velmora
