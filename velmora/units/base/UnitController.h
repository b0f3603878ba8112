#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Required.h"
#include "engine/core/Routine.h"
#include "velmora/units/base/UnitMoment.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace velmora {

class UnitAnimationsController;
class UnitBallController;
class UnitDeathTrigger;
class UnitForwardMovement;
class UnitHorizontalMovement;
class UnitJumpController;
class UnitSensorsController;
class UnitTraveledDataController;

// What a racer's hub is built with: the node its heading follows.
struct UnitControllerRefs {
    engine::Required<engine::Node*> unitDirectionFollow;
};

// The hub of a racer: owns its state flags, turns the reports of its sensors, death
// check, respawn manager and ball into state changes, and tells the companions on the
// same node what to do. The racer's phase is the combination of the flags.
class UnitController : public engine::Component, public UnitControllerRefs {
  public:
    using Refs = UnitControllerRefs;
    explicit UnitController(Refs refs) : Refs(std::move(refs)) {}

    // Set when the ball is built, after the racer.
    UnitBallController* unitBallController = nullptr;

    // Raised at the end of Respawn and at the start of UnitActivated.
    engine::Event<> UnitOnRespawn;
    // UnitForwardMovement and UnitSensorsController subscribe in Awake and reset their own state
    // here, so activation readies drive and sensors together. Each subscriber removes itself by
    // owner in OnDestroy.
    engine::Event<> UnitOnActivated;
    // Jumps, landings, knock-outs and scoring, as they happen.
    engine::Event<UnitMoment> UnitOnMoment;

    engine::Node* UnitDirectionFollow() const { return unitDirectionFollow; }
    int RespawnPlatformIndex() const { return respawnPlatformIndex_; }
    void SetRespawnPlatformIndex(int index) { respawnPlatformIndex_ = index; }

    bool IsJumping() const { return isJumping_; }
    bool IsMovingForward() const { return isMovingForward_; }
    bool IsDead() const { return isDead_; }
    // Writes the flag alone: no event is raised and UnitDead is not run.
    void SetIsDead(bool dead) { isDead_ = dead; }
    bool IsHit() const { return isHit_; }
    bool CanHit() const { return canHit; }
    bool CanJump() const { return canJump; }
    // True only from rest on the ground: a racer already moving forward gets false, so a second
    // start request can be told apart from a first.
    bool CanMoveForward() const { return !isJumping_ && !isMovingForward_; }
    float UnitMoveSpeed() const;

    void Awake() final;
    void OnDestroy() final;

    virtual void UnitActivated();
    virtual void StartRunning();
    virtual void StopRunning();
    virtual void StartJumpingOnFinish(glm::vec3 jumpDirection, glm::vec3 hoopPosition,
                                      int bonusType);
    // Ray-driven calls pass forceJump false, trigger volumes pass true. While its down ray finds
    // no ground, the sensor calls this every frame without testing IsJumping, so an override must
    // cope with repeated calls in mid-air.
    virtual void StartJumping(float jumpForceMultiply, float upliftModifier, bool forceJump,
                              bool jumpAnimation, int jumpAnimationType);
    virtual void UnitOnGround();
    virtual void DoneJumping();
    virtual void HitUnit();
    virtual void UnitDead();
    // On a landing the sensor calls this first, then DoneJumping, then UnitOnGround, so it runs
    // before the jump has been ended.
    virtual void OnJumpPointsCollect() = 0;

    // Called with each leg ray result just before the sensor tests IsJumping and CanJump, so a
    // flag changed here already counts in that same test.
    void GroundIsNear(bool legsDownRayResult);
    void BallOnHoop();
    void HitBoxesEffect();
    void Respawn();

    // Companions, found on the same node at set-up.
    engine::Rigidbody* Body() const { return rigidbody; }
    UnitForwardMovement* ForwardMovement() const { return unitForwardMovement; }
    UnitHorizontalMovement* HorizontalMovement() const { return unitHorizontalMovement; }
    UnitSensorsController* Sensors() const { return unitSensorsController; }
    UnitAnimationsController* Animations() const { return unitAnimationsController; }
    UnitTraveledDataController* TraveledData() const { return unitTraveledDataController; }
    UnitJumpController* JumpController() const { return unitJumpController; }
    UnitDeathTrigger* DeathTrigger() const { return unitDeathTrigger; }

  protected:
    virtual void InitData();
    virtual void TearDown();
    virtual void PrepareForRunning();
    virtual void TimeCountDone();
    virtual void ActivateUnit() = 0;
    virtual void UnitDeactivated() = 0;
    virtual void OnBallOnHoop() = 0;
    virtual void OnHit() = 0;
    virtual void OnDead() = 0;
    virtual void OnRespawn() = 0;

    // Steps both kinds share.
    void MakeBodyDynamicUpright();
    void KnockBack();
    void StopAndRequestRespawn();
    void CreditJumpPoint();

    void SlowDawnDrag(float targetValue);
    engine::Routine UpdateJumpState();

    engine::Rigidbody* rigidbody = nullptr;
    UnitTraveledDataController* unitTraveledDataController = nullptr;
    UnitAnimationsController* unitAnimationsController = nullptr;
    UnitHorizontalMovement* unitHorizontalMovement = nullptr;
    UnitSensorsController* unitSensorsController = nullptr;
    UnitForwardMovement* unitForwardMovement = nullptr;
    UnitJumpController* unitJumpController = nullptr;
    UnitDeathTrigger* unitDeathTrigger = nullptr;

    bool canHit = true;
    // Gates the jump that the leg ray starts when the ground disappears; it begins false, so that
    // path stays shut until this is set.
    bool canJump = false;

  private:
    void DeadFlags();

    int respawnPlatformIndex_ = 0;
    bool isJumping_ = false;
    bool isMovingForward_ = false;
    bool isDead_ = false;
    bool isHit_ = false;
    bool jumpStateRoutineRunning_ = false;
    double waitToResetJumpState = 0.05;
};

}  // namespace velmora
