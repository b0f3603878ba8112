#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

namespace velmora {

class UnitAnimationsController;
class UnitController;

// Launches the racer by replacing its velocity: an ordinary jump along the heading tilted
// up by an uplift factor, or a finish jump with a computed launch velocity.
class UnitJumpController : public engine::Component {
  public:
    // Configured.
    float jumpForce = 10.0f;

    virtual void Jump(float jumpForceMultiply, float upliftModifier, bool jumpAnimation,
                      int jumpAnimationType);
    virtual void FinishJump(glm::vec3 jumpDirection);

    // The launch velocity of an ordinary jump for a heading.
    static glm::vec3 JumpVelocity(const glm::vec3& forward, float jumpForce,
                                  float jumpForceMultiply, float upliftModifier);

    void Awake() final;

  protected:
    virtual void InitData();

    UnitAnimationsController* animationsController = nullptr;
    UnitController* unitController = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
};

}  // namespace velmora
