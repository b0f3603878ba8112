#include "velmora/units/base/UnitAnimationsController.h"

#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#define VELMORA_HAS_ANIMATOR 1
#endif
#include <functional>
#include <string>
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace velmora {

#ifdef VELMORA_HAS_ANIMATOR
using engine::Animator;
#define ANIM(call)  \
    if (anim) {     \
        anim->call; \
    }
#else
namespace {
struct Animator {
    static int StringToHash(const std::string& name) {
        return static_cast<int>(std::hash<std::string>{}(name));
    }
};
}  // namespace
#define ANIM(call)
#endif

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
    const float delay = engine::Random::Range(0.2f, 1.5f);
    startIdleCall = engine::Tween::DelayedCall(delay, [this] {
                        ANIM(SetFloat(StartIdleSpeed, 1.0f))
                    }).SetTarget(this);
    canJumpOnFinish = true;
}

void UnitAnimationsController::OnEnable() {
    ResetData();
}

void UnitAnimationsController::SetAnimationState(UnitAnimationsStates newState) {
    currentState = newState;
    ANIM(SetTrigger(StateName(newState)))
}

void UnitAnimationsController::RespawnAnimation() {
    ResetData();
    SetAnimationState(UnitAnimationsStates::Respawn);
}

void UnitAnimationsController::ResetData() {
    canJumpOnFinish = true;
    if (anim) {
        ANIM(ResetTrigger(Jump))
        ANIM(ResetTrigger(HitWall))
        ANIM(SetBool(FinishJump, false))
        ANIM(SetBool(IsGrounded, false))
    }
}

void UnitAnimationsController::SetHitAnimation() {
    ANIM(SetTrigger(HitWall))
}

void UnitAnimationsController::SetJumpAnimation(int jumpType) {
    ANIM(SetInteger(JumpType, jumpType))
    ANIM(SetTrigger(Jump))
}

void UnitAnimationsController::SetFinishJump() {
    if (!canJumpOnFinish)
        return;
    canJumpOnFinish = false;
    ANIM(SetBool(FinishJump, true))
    ANIM(SetTrigger(FinishJumpTrigger))
}

void UnitAnimationsController::SetGroundState(bool isGround) {
    if (isGround == jumpOnGround)
        return;
    jumpOnGround = isGround;
    endJumpAnimStateRandomIndex = engine::Random::Value() < 0.5f ? 1 : 0;
    ANIM(SetBool(IsGrounded, isGround))
    ANIM(SetInteger(EndJumpAnimStateIndex, endJumpAnimStateRandomIndex))
}

void UnitAnimationsController::SetShopState(bool isOnShop) {
    ANIM(SetBool(IsOnShop, isOnShop))
}

void UnitAnimationsController::SetSkinChangedAnimation() {
    ANIM(SetTrigger(SkinChangedTrigger))
}

void UnitAnimationsController::SetOnFinishState() {
    ANIM(SetTrigger(OnFinishState))
}

void UnitAnimationsController::OnUpdateVelocity(float forwardVelocitySpeed) {
    ANIM(SetFloat(HorizontalSpeed, forwardVelocitySpeed))
}

void UnitAnimationsController::SetStartIdleAnimationIndex(float minValue, float maxValue) {
    const float r = engine::Random::Value();
    ANIM(SetInteger(StartIdleAnimationIndex, minValue < r && r < maxValue ? 1 : 0))
}

}  // namespace velmora
