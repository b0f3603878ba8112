/*
 * Translates what a unit is doing into parameters of its Animator. Two members decide whether a
 * call gets through: canJumpOnFinish admits one finish jump until ResetData, and jumpOnGround
 * filters out ground reports that change nothing. ResetData runs on every enable and before a
 * respawn, so leftovers of the previous attempt do not play. The Animator may be unset: the
 * setters then still update their own state and skip the parameters.
 */
#include "velmora/units/base/UnitAnimationsController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/RequireConfigured.h"
#include "engine/tween/Tween.h"

namespace velmora {

using engine::Animator;

const int UnitAnimationsController::Jump = Animator::StringToHash("Jump");
const int UnitAnimationsController::HorizontalSpeed = Animator::StringToHash("Horizontal Speed");
const int UnitAnimationsController::IsGrounded = Animator::StringToHash("IsGrounded");
const int UnitAnimationsController::StartIdleSpeed = Animator::StringToHash("StartIdleSpeed");
const int UnitAnimationsController::JumpType = Animator::StringToHash("JumpType");
const int UnitAnimationsController::FinishJump = Animator::StringToHash("FinishJump");
const int UnitAnimationsController::IsOnShop = Animator::StringToHash("IsOnShop");
const int UnitAnimationsController::FinishJumpTrigger = Animator::StringToHash("FinishJumpTrigger");
const int UnitAnimationsController::SkinChangedTrigger =
    Animator::StringToHash("SkinChangedTrigger");
const int UnitAnimationsController::EndJumpAnimStateIndex =
    Animator::StringToHash("EndJumpAnimStateIndex");
const int UnitAnimationsController::OnFinishState = Animator::StringToHash("OnFinishState");
const int UnitAnimationsController::StartIdleAnimationIndex =
    Animator::StringToHash("StartIdleAnimationIndex");
const int UnitAnimationsController::HitWall = Animator::StringToHash("HitWall");

namespace {
// The returned text is used as a trigger name, so it has to match the animator's. None and values
// outside the enum both give "None".
const char* StateName(UnitAnimationsStates state) {
    switch (state) {
        case UnitAnimationsStates::Respawn:
            return "Respawn";
        case UnitAnimationsStates::PrepareForRunning:
            return "PrepareForRunning";
        case UnitAnimationsStates::None:
            break;
    }
    return "None";
}
}  // namespace

void UnitAnimationsController::Awake() {
    engine::RequireConfigured(*this, {{"anim", anim}});
    // Each racer gets its own delay, so a row of them does not begin to idle in unison.
    const float delay = engine::Random::Range(0.2f, 1.5f);
    // Bound to this component, so the call ends with it and the bare this stays valid.
    startIdleCall = engine::Tween::DelayedCall(delay, [this] {
                        if (anim)
                            anim->SetFloat(StartIdleSpeed, 1.0f);
                    }).SetTarget(this);
    canJumpOnFinish = true;
}

void UnitAnimationsController::OnEnable() {
    ResetData();
}

void UnitAnimationsController::SetAnimationState(UnitAnimationsStates newState) {
    currentState = newState;
    if (anim)
        anim->SetTrigger(StateName(newState));
}

void UnitAnimationsController::RespawnAnimation() {
    ResetData();
    SetAnimationState(UnitAnimationsStates::Respawn);
}

// Triggers stay set until something consumes them; clearing them keeps an old jump or hit from
// firing after a respawn.
void UnitAnimationsController::ResetData() {
    canJumpOnFinish = true;
    if (anim) {
        anim->ResetTrigger(Jump);
        anim->ResetTrigger(HitWall);
        anim->SetBool(FinishJump, false);
        anim->SetBool(IsGrounded, false);
    }
}

void UnitAnimationsController::SetHitAnimation() {
    if (anim)
        anim->SetTrigger(HitWall);
}

void UnitAnimationsController::SetJumpAnimation(int jumpType) {
    if (!anim)
        return;
    // Set before the trigger, so the transition it starts already sees the new type.
    anim->SetInteger(JumpType, jumpType);
    anim->SetTrigger(Jump);
}

void UnitAnimationsController::SetFinishJump() {
    if (!canJumpOnFinish)
        return;
    // Closed even when there is no Animator, so CanJumpOnFinish answers the same either way.
    canJumpOnFinish = false;
    if (!anim)
        return;
    anim->SetBool(FinishJump, true);
    anim->SetTrigger(FinishJumpTrigger);
}

// May be called repeatedly with the same value. The early return matters for more than speed:
// without it the landing variant would be drawn again on each call and could change halfway
// through a landing.
void UnitAnimationsController::SetGroundState(bool isGround) {
    if (isGround == jumpOnGround)
        return;
    jumpOnGround = isGround;
    // An even draw between variants 1 and 0, made on leaving the ground as well as on reaching it.
    endJumpAnimStateRandomIndex = engine::Random::Value() < 0.5f ? 1 : 0;
    if (!anim)
        return;
    anim->SetBool(IsGrounded, isGround);
    anim->SetInteger(EndJumpAnimStateIndex, endJumpAnimStateRandomIndex);
}

void UnitAnimationsController::SetShopState(bool isOnShop) {
    if (anim)
        anim->SetBool(IsOnShop, isOnShop);
}

void UnitAnimationsController::SetSkinChangedAnimation() {
    if (anim)
        anim->SetTrigger(SkinChangedTrigger);
}

void UnitAnimationsController::SetOnFinishState() {
    if (anim)
        anim->SetTrigger(OnFinishState);
}

void UnitAnimationsController::OnUpdateVelocity(float forwardVelocitySpeed) {
    if (anim)
        anim->SetFloat(HorizontalSpeed, forwardVelocitySpeed);
}

void UnitAnimationsController::SetStartIdleAnimationIndex(float minValue, float maxValue) {
    const float r = engine::Random::Value();
    // Both bounds are exclusive: with 0.2 and 0.7, a draw of 0.5 picks index 1, while 0.2 or 0.9
    // picks 0.
    if (anim)
        anim->SetInteger(StartIdleAnimationIndex, minValue < r && r < maxValue ? 1 : 0);
}

}  // namespace velmora
