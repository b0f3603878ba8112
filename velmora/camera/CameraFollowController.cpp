#include "velmora/camera/CameraFollowController.h"

#include <algorithm>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenFlash.h"
#include "velmora/events/CameraFollowStateEvent.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"

namespace velmora {

using corvane::PubSubManager;

namespace {
// A full step lands on b itself: a + (b - a) rounds to a neighbour of b about one time in ten.
float Lerp(float a, float b, float t) {
    if (t >= 1.0f)
        return b;
    // The clamp matters on slow frames: a speed of 5 and a frame of 0.25 s ask for 1.25 of the
    // way, which ends on the target instead of beyond it.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

engine::Event<glm::vec3>& CameraFollowController::OnPlayerFinishJump() {
    static engine::Event<glm::vec3> e{"OnPlayerFinishJump"};
    return e;
}
engine::Event<>& CameraFollowController::OnPlayerJump() {
    static engine::Event<> e{"OnPlayerJump"};
    return e;
}
engine::Event<float>& CameraFollowController::OnPlayerSpeedUpdate() {
    static engine::Event<float> e{"OnPlayerSpeedUpdate"};
    return e;
}

float CameraFollowController::FieldOfViewFor(float baseFov, float speedRatio) {
    // With a base of 60, a ratio of 0.5 gives 64.8 and a ratio of 1 gives 69.6; the clamp in Lerp
    // holds it at 72 from 1.25 on.
    return Lerp(baseFov, baseFov * 1.2f, speedRatio * 0.8f);
}

float CameraFollowController::SmoothSpeed(float current, float reported) {
    // The step is per report, not per second: going from 0 to 1 takes 34 reports, so the widening
    // slows down if reports come less often.
    const float step = 0.03f;
    if (reported > current)
        return std::min(reported, current + step);
    return std::max(reported, current - step);
}

void CameraFollowController::InitData() {
    Own(PubSubManager::Connect<CameraFollowStateEvent>(
        this, &CameraFollowController::HandleCameraFollow));
    Own(PubSubManager::Connect<ShopPanelStateChangedEvent>(
        this, &CameraFollowController::ShopPanelStateChanged));
    Own(corvane::GameStateManager::OnGameStateChange().Connect(
        this, &CameraFollowController::GameStateChanged));

    if (cameraTransform)
        cameraTransform->SetLocalScale(glm::vec3(1.5f));
    if (cameraChildTransform)
        shopInitPosition = cameraChildTransform->LocalPosition();
    // Close enough to see the skin, high enough to stand the racer above the shop panel.
    shopTargetPosition = {0.0f, 2.45f, -8.0f};
    if (childCamera)
        shopInitFov = childCamera->FieldOfView();
    shopTargetFov = 50.0f;

    OnPlayerSpeedUpdate().Clear();
    OnPlayerFinishJump().Clear();
    OnPlayerJump().Clear();
    maxFovValue = shopInitFov * 1.2f;
    Own(OnPlayerJump().Connect(this, &CameraFollowController::RunUnitOnJumpAnimation));
    Own(OnPlayerFinishJump().Connect(this, &CameraFollowController::RunFinishJumpAnimation));
    Own(OnPlayerSpeedUpdate().Connect(this, &CameraFollowController::PlayerSpeedUpdate));
}

void CameraFollowController::OnDestroy() {
    scaleTween.Kill();
    shopPositionTween.Kill();
    shopFovTween.Kill();
    moveZSpeedTween.Kill();
    knockOutTween.Kill();
}

void CameraFollowController::RunIdleAnimation() {
    scaleTween.Kill();
    if (!cameraTransform)
        return;
    engine::Node* rig = cameraTransform;
    // The rig first settles from its starting 1.5 to 1, then breathes between 1 and 1.05 without
    // end. The callback stores the loop in the same handle, so a later Kill stops whichever of the
    // two is running.
    scaleTween = engine::Tween::DoScale(*rig, glm::vec3(1.0f), 1.5f)
                     .SetEase(engine::Ease::InOutBack)
                     .SetDelay(0.5f)
                     .OnComplete([this, rig] {
                         scaleTween = engine::Tween::DoScale(*rig, glm::vec3(1.05f), 1.5f)
                                          .SetEase(engine::Ease::InOutFlash)
                                          .SetLoops(-1, engine::LoopType::Yoyo);
                     });
}

void CameraFollowController::StopIdleAnimation() {
    scaleTween.Kill();
    if (!cameraTransform)
        return;
    scaleTween = engine::Tween::DoScale(*cameraTransform, glm::vec3(1.0f), 1.5f)
                     .SetEase(engine::Ease::InOutBack);
}

void CameraFollowController::AnimateZMoveSpeed(float targetValue) {
    moveZSpeedTween.Kill();
    // The tween runs from 0 on a value of its own; the callbacks hold only this, so they
    // fit in their function objects without an allocation. The target ends the tween with
    // this component.
    zSpeedTweenValue = 0.0f;
    // The forward follow restarts from standstill and ramps up within 0.2 s. The finish jump does
    // this too: the speed drops to 0 and climbs to 1.6 with the default of 8.
    currentZFollowSpeed = 0.0f;
    moveZSpeedTween = engine::Tween::To([this] { return zSpeedTweenValue; },
                                        [this](float v) {
                                            zSpeedTweenValue = v;
                                            currentZFollowSpeed = v;
                                        },
                                        targetValue, 0.2f)
                          .SetEase(engine::Ease::OutExpo)
                          .SetTarget(this);
}

void CameraFollowController::HandleCameraFollow(CameraFollowStateEvent data) {
    switch (data.FollowState) {
        case CameraFollowStates::FocusOnStart:
            followTarget = data.FollowTarget;
            // The forward speed is not started here, so a new camera lines up sideways and in
            // height but stays put along z until StartFollow.
            canUpdate = true;
            break;
        case CameraFollowStates::StartFollow:
            followTarget = data.FollowTarget;
            StopIdleAnimation();
            AnimateZMoveSpeed(zFollowSpeed);
            canUpdate = true;
            ReturnFromKnockOut();
            break;
        case CameraFollowStates::StopFollow:
            canUpdate = false;
            // Pointing the rig at itself lets go of the racer; an update in this state would leave
            // the rig where it is.
            followTarget = cameraTransform;
            RunIdleAnimation();
            // Only the race knocks the player out; the menus stop the camera for other reasons.
            if (corvane::GameStateManager::CurrentState() == corvane::GameState::Game)
                RunKnockOutAnimation();
            break;
        default:
            break;
    }
}

void CameraFollowController::GameStateChanged(corvane::GameState gameState) {
    if (gameState != corvane::GameState::LevelComplete &&
        gameState != corvane::GameState::LevelFailed)
        return;
    StopIdleAnimation();
    canUpdate = false;
    followTarget = cameraTransform;
    RunIdleAnimation();
    // Does nothing unless a knock-out had pulled the camera back.
    ReturnFromKnockOut();
}

void CameraFollowController::RunKnockOutAnimation() {
    if (knockOutFlash)
        knockOutFlash->Flash(engine::Rgb(0xFF4A3D), 0.45f);
    if (!cameraChildTransform)
        return;
    knockOutTween.Kill();
    pulledBack = true;
    // The goal is measured from the stored rest position, not from the current one, so repeated
    // knock-outs do not push the camera further and further away.
    knockOutTween =
        engine::Tween::DoLocalMove(*cameraChildTransform, shopInitPosition + knockOutPullBack,
                                   kPullBackSeconds)
            .SetEase(engine::Ease::OutCubic);
}

void CameraFollowController::ReturnFromKnockOut() {
    if (!pulledBack || !cameraChildTransform)
        return;
    // Cleared at once, so a second call during the return does not restart the tween; an ordinary
    // race start without a knock-out leaves the child untouched too.
    pulledBack = false;
    knockOutTween.Kill();
    knockOutTween =
        engine::Tween::DoLocalMove(*cameraChildTransform, shopInitPosition, kReturnSeconds)
            .SetEase(engine::Ease::InOutQuad);
}

void CameraFollowController::RunFinishJumpAnimation(glm::vec3 hoopPosition) {
    finishFlight = true;
    finishHoop = hoopPosition;
    AnimateZMoveSpeed(zFollowSpeed * 0.2f);
}

glm::vec3 CameraFollowController::FinishFlightTarget(const glm::vec3& racer,
                                                     const glm::vec3& hoop) {
    return {(racer.x + hoop.x) * 0.5f, racer.y, racer.z};
}

void CameraFollowController::PlayerSpeedUpdate(float speedClamped) {
    playerForwardSpeedClamped = SmoothSpeed(playerForwardSpeedClamped, speedClamped);
}

void CameraFollowController::LateUpdate() {
    if (canUpdate)
        UpdateCameraPosition();
}

void CameraFollowController::UpdateCameraPosition() {
    if (!cameraTransform || !followTarget)
        return;
    const float dt = engine::Time::DeltaTime();
    cameraPosition = cameraTransform->Position();
    targetPosition = followTarget->Position();
    if (finishFlight && followTarget != cameraTransform)
        targetPosition = FinishFlightTarget(targetPosition, finishHoop);
    cameraTransform->SetPosition(
        {Lerp(cameraPosition.x, targetPosition.x, dt * xFollowSpeed),
         Lerp(cameraPosition.y, targetPosition.y, dt * yFollowSpeed),
         Lerp(cameraPosition.z, targetPosition.z, dt * currentZFollowSpeed)});
    if (childCamera)
        childCamera->SetFieldOfView(FieldOfViewFor(shopInitFov, playerForwardSpeedClamped));
}

void CameraFollowController::ShopPanelStateChanged(ShopPanelStateChangedEvent data) {
    // Both are stopped first, so closing the shop while it is still opening leaves no older tween
    // pulling the other way.
    shopPositionTween.Kill();
    shopFovTween.Kill();
    const glm::vec3 position = data.IsOpen ? shopTargetPosition : shopInitPosition;
    const float fov = data.IsOpen ? shopTargetFov : shopInitFov;
    if (cameraChildTransform)
        shopPositionTween = engine::Tween::DoLocalMove(*cameraChildTransform, position, 1.0f)
                                .SetEase(engine::Ease::InOutCubic);
    if (childCamera) {
        // The callbacks hold the camera alone and the tween is bound to it, so neither depends on
        // this component.
        engine::Camera* cam = childCamera;
        shopFovTween = engine::Tween::To([cam] { return cam->FieldOfView(); },
                                         [cam](float f) { cam->SetFieldOfView(f); }, fov, 1.0f)
                           .SetEase(engine::Ease::InOutExpo)
                           .SetTarget(cam);
    }
}

}  // namespace velmora
