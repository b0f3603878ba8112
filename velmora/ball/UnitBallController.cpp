#include "velmora/ball/UnitBallController.h"

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

void UnitBallController::Awake() {
    myRigidbody = GetNode().GetComponent<engine::Rigidbody>();
    if (ballModel) {
        initBallScale = ballModel->LocalScale().x;
        ballModel->SetLocalScale(glm::vec3(0.0f));
    }
}

void UnitBallController::StartMoveIdleAnimation() {
    ballScaleTween.Kill();
    moveTween.Kill();
    if (!ballModel)
        return;
    // A killed bounce can leave the model part way down, so the new one starts from the origin
    // again and swings between 0 and -0.6.
    ballModel->SetLocalPosition(glm::vec3(0.0f));
    moveTween = engine::Tween::DoLocalMoveY(*ballModel, -0.6f, 0.15f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
    ballScaleTween =
        engine::Tween::DoScale(*ballModel, initBallScale, 0.3f).SetEase(engine::Ease::OutExpo);
}

void UnitBallController::StopMoveIdleAnimation() {
    ballScaleTween.Kill();
    moveTween.Kill();
    if (!ballModel)
        return;
    ballModel->SetLocalPosition(glm::vec3(0.0f));
    ballScaleTween = engine::Tween::DoScale(*ballModel, 0.0f, 0.3f).SetEase(engine::Ease::InExpo);
}

void UnitBallController::OnFinishJump() {
    // The bounce tween is left alone here; this changes the size only.
    ballScaleTween.Kill();
    if (!ballModel)
        return;
    ballScaleTween =
        engine::Tween::DoScale(*ballModel, initBallScale, 0.3f).SetEase(engine::Ease::OutExpo);
}

void UnitBallController::SetBallModelState(bool activate) {
    ballScaleTween.Kill();
    if (!ballModel)
        return;
    ballScaleTween =
        activate ? engine::Tween::DoScale(*ballModel, initBallScale, 0.5f)
                       .SetEase(engine::Ease::OutBounce)
                 : engine::Tween::DoScale(*ballModel, 0.0f, 0.5f).SetEase(engine::Ease::InBounce);
}

void UnitBallController::OnBallHoopHit(const glm::vec3& downDirection) {
    // The collider is switched off below, but two hoop volumes can report the ball in
    // the same physics step.
    if (scored_)
        return;
    // Set before the racer is told, so a hit reported again from inside that call returns at once.
    scored_ = true;
    if (unitController)
        unitController->BallOnHoop();
    if (sphereCollider)
        sphereCollider->SetEnabled(false);
    engine::Node& node = GetNode();
    // The ball leaves the racer before its body turns dynamic, so the racer's movement no longer
    // carries it along.
    node.SetParent(nullptr, true);
    if (myRigidbody) {
        myRigidbody->SetIsKinematic(false);
        myRigidbody->SetUseGravity(true);
        // The push grows with the length of downDirection, which is not normalised here; a unit
        // vector gives an impulse of 2.5.
        myRigidbody->AddForce(downDirection * 2.5f, engine::ForceMode::Impulse);
        myRigidbody->AddTorque((node.Forward() + node.Up()) * 30.0f, engine::ForceMode::Impulse);
    }
    // Bound to the ball, so it ends with it and can hold it bare: that fits in the
    // function object without an allocation.
    engine::Node* ball = &node;
    engine::Tween::DelayedCall(0.3f, [ball] { ball->SetActive(false); }).SetTarget(ball);
}

}  // namespace velmora
