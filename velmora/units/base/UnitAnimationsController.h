#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/units/base/UnitAnimationsStates.h"

namespace engine {
class Animator;
}

namespace velmora {

// The one place that knows the racer animator's parameter names; the other companions
// call its operations and it sets the parameters, with a little randomness so racers do
// not move in lockstep.
class UnitAnimationsController : public engine::Component {
  public:
    // Parameter identifiers, hashed once from their names.
    static const int Jump;
    static const int HorizontalSpeed;
    static const int IsGrounded;
    static const int StartIdleSpeed;
    static const int JumpType;
    static const int FinishJump;
    static const int IsOnShop;
    static const int FinishJumpTrigger;
    static const int SkinChangedTrigger;
    static const int EndJumpAnimStateIndex;
    static const int OnFinishState;
    static const int StartIdleAnimationIndex;
    static const int HitWall;

    // Configured.
    engine::Animator* anim = nullptr;

    void SetAnimationState(UnitAnimationsStates newState);
    void RespawnAnimation();
    virtual void ResetData();
    void SetHitAnimation();
    void SetJumpAnimation(int jumpType);
    void SetFinishJump();
    void SetGroundState(bool isGround);
    void SetShopState(bool isOnShop);
    void SetSkinChangedAnimation();
    void SetOnFinishState();
    void OnUpdateVelocity(float forwardVelocitySpeed);
    void SetStartIdleAnimationIndex(float minValue, float maxValue);

    UnitAnimationsStates CurrentState() const { return currentState; }
    bool JumpOnGround() const { return jumpOnGround; }
    bool CanJumpOnFinish() const { return canJumpOnFinish; }
    int EndJumpAnimStateRandomIndex() const { return endJumpAnimStateRandomIndex; }

    void Awake() override;
    void OnEnable() override;

  private:
    UnitAnimationsStates currentState = UnitAnimationsStates::None;
    bool jumpOnGround = false;
    bool canJumpOnFinish = true;
    int endJumpAnimStateRandomIndex = 0;
    engine::TweenHandle startIdleCall;
};

}  // namespace velmora
