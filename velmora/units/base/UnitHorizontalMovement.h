#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody;
}

namespace velmora {

class UnitController;

// Steering by heading: holds a target yaw limited to a cone of ±maxRotationAngle around
// the course direction and turns the rigid body to it every frame.
class UnitHorizontalMovement : public engine::Component {
  public:
    // Configured.
    float rotationForce = 1.0f;
    float maxRotationAngle = 30.0f;

    bool CanRestrictRotation() const { return canRestrictRotation_; }
    void SetCanRestrictRotation(bool value) { canRestrictRotation_ = value; }
    const glm::vec3& RotationTarget() const { return rotationTarget; }
    float MiddleValue() const { return middleValue; }
    float MaxClampAngle() const { return maxClampAngle; }

    virtual void ResetData();
    virtual void LookOnFinishJump(glm::vec3 jumpDirection);
    virtual void MoveHorizontal(float direction) = 0;

    // Recomputes the cone's derived limits; set-up does this once.
    void SetMaxRotationAngle(float angle);
    // Folds an angle into [0, 360] and clamps it to the cone around 0.
    float RestrictRotationYAngle(float rotationYAngle) const;

    void Awake() final;

  protected:
    virtual void InitData();
    engine::Routine UpdateRotation();

    glm::vec3 rotationTarget{0.0f};
    float middleValue = 150.0f;
    float maxClampAngle = 330.0f;
    engine::Rigidbody* rigidbody = nullptr;
    UnitController* unitController = nullptr;

  private:
    bool canRestrictRotation_ = false;
};

}  // namespace velmora
