#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/interfaces/IUnitBallHoopHit.h"

namespace engine {
class Node;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace velmora {

class UnitController;

// What a racer's ball is built with: its racer, its model and its collider.
struct UnitBallRefs {
    engine::Required<UnitController*> unitController;
    engine::Required<engine::Node*> ballModel;
    engine::Required<engine::SphereCollider*> sphereCollider;
};

// The basketball every racer carries: it bounces while the racer runs, shrinks away in
// jumps, grows for the finish jump and, once through a hoop, drops free and vanishes.
class UnitBallController : public engine::Component, public IUnitBallHoopHit, public UnitBallRefs {
  public:
    using Refs = UnitBallRefs;
    explicit UnitBallController(Refs refs) : Refs(std::move(refs)) {}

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
