#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/interfaces/IUnitBallHoopHit.h"

namespace engine {
class Node;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace velmora {

class UnitController;

// The basketball every racer carries: it bounces while the racer runs, shrinks away in
// jumps, grows for the finish jump and, once through a hoop, drops free and vanishes.
class UnitBallController : public engine::Component, public IUnitBallHoopHit {
  public:
    // Configured.
    UnitController* unitController = nullptr;
    engine::Node* ballModel = nullptr;
    engine::SphereCollider* sphereCollider = nullptr;

    void StartMoveIdleAnimation();
    void StopMoveIdleAnimation();
    void OnFinishJump();
    void SetBallModelState(bool activate);
    void OnBallHoopHit(const glm::vec3& downDirection) override;

    float InitBallScale() const { return initBallScale; }
    bool HasScored() const { return scored_; }

    void Awake() override;

  private:
    float initBallScale = 1.0f;
    engine::TweenHandle ballScaleTween;
    engine::TweenHandle moveTween;
    engine::Rigidbody* myRigidbody = nullptr;
    bool scored_ = false;
};

}  // namespace velmora
