#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/Tween.h"
#include "velmora/interfaces/IUnitForwardMovement.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace velmora {

class UnitAnimationsController;
class UnitController;

// What a racer's drive is built with: the model it leans.
struct UnitForwardMovementRefs {
    engine::Required<engine::Node*> modelTransform;
};

// The racer's drive: once per frame it writes the rigid body's velocity from the heading,
// a ramped move force and the boost multiplier.
class UnitForwardMovement : public engine::Component,
                            public IUnitForwardMovement,
                            public UnitForwardMovementRefs {
  public:
    using Refs = UnitForwardMovementRefs;
    explicit UnitForwardMovement(Refs refs) : Refs(std::move(refs)) {}

    // Configured.
    float moveForce = 10.0f;

    float BoostSpeed() const { return boostSpeed_; }
    void SetBoostSpeed(float boost) { boostSpeed_ = boost; }
    bool IsGrounded() const { return isGrounded; }
    void SetIsGrounded(bool grounded) { isGrounded = grounded; }
    bool CanMove() const { return canMove; }
    void SetCanMove(bool move) { canMove = move; }
    bool IsTouching() const { return isTouching; }

    float CurrentMoveForce() const { return currentMoveForce; }
    float CurrentMoveForceLerp() const { return currentMoveForceLerp; }
    float ForwardVelocitySpeed() const { return forwardVelocitySpeed; }
    const glm::vec3& ForwardForceDirection() const { return forwardForceDirection; }

    void StartMoveForward() override;
    void StopMoveForward() override;
    void RunTemporalSlowdownSpeed();
    void SetNormalMoveSpeed();
    virtual void ResetData();

    // On the ground the drive is the whole velocity; in the air it replaces only the
    // sideways (world x) part and leaves the climb and the along-course speed to the launch.
    static glm::vec3 DriveVelocity(const glm::vec3& forwardForceDirection,
                                   const glm::vec3& currentVelocity, bool grounded);

    void Awake() final;
    void OnEnable() final;
    void Update() final;

  protected:
    virtual void InitData();
    virtual void OnStartForwardMoving() = 0;
    virtual void OnStopForwardMoving() = 0;
    virtual void CalculateForwardVelocitySpeed();

    void AnimateLerpForce(float target);
    void StartAddForwardForce();

    float currentMoveForce = 0.0f;
    float currentMoveForceLerp = 0.0f;
    float forwardVelocitySpeed = 0.0f;
    bool isGrounded = true;
    bool canMove = false;
    bool isTouching = false;
    glm::vec3 forwardForceDirection{0.0f};
    glm::vec3 horizontalVelocity{0.0f};

    engine::TweenHandle slowDownEffectTween;
    engine::TweenHandle moveForceLerpTween;
    engine::TweenHandle rotationTween;

    engine::Rigidbody* rigidbody = nullptr;
    UnitController* unitController = nullptr;
    UnitAnimationsController* unitAnimationsController = nullptr;

  private:
    float boostSpeed_ = 1.0f;
};

}  // namespace velmora
