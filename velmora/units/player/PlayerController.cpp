#include "velmora/units/player/PlayerController.h"

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/events/CameraFollowStateEvent.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitHorizontalMovement.h"
#include "velmora/units/player/PlayerInputController.h"

namespace velmora {

using corvane::PubSubManager;

PlayerController* PlayerController::Current() {
    engine::Node* node = SpawnUnitsManager::PlayerTransform.Get();
    return node ? node->GetComponent<PlayerController>() : nullptr;
}

void PlayerController::InitData() {
    UnitController::InitData();
    Own(PubSubManager::Connect<ShopPanelStateChangedEvent>(
        this, &PlayerController::ShopPanelStateChanged));
    Own(corvane::FadeGameManager::OnFadeComplete().Connect(this, &PlayerController::FadeDone));
    inputController = GetNode().GetComponent<PlayerInputController>();
    SpawnUnitsManager::PlayerTransform = &GetNode();
}

void PlayerController::TearDown() {
    UnitController::TearDown();
}

void PlayerController::ActivateUnit() {
    MakeBodyDynamicUpright();
}

void PlayerController::UnitActivated() {
    UnitController::UnitActivated();
    inputController->StartReadInput();
    PubSubManager::Publish(CameraFollowStateEvent{CameraFollowStates::StartFollow, &GetNode()});
}

void PlayerController::UnitDeactivated() {
    PubSubManager::Publish(CameraFollowStateEvent{CameraFollowStates::StopFollow, nullptr});
    inputController->StopReadInput();
}

void PlayerController::StartJumpingOnFinish(glm::vec3 jumpDirection, glm::vec3 hoopPosition,
                                            int bonusType) {
    inputController->StopReadInput();
    auto& callback = CameraFollowController::OnPlayerFinishJump();
    if (callback.Count() > 0)
        callback.Invoke(hoopPosition);
    UnitController::StartJumpingOnFinish(jumpDirection, hoopPosition, bonusType);
}

void PlayerController::OnBallOnHoop() {
    // The finish event is published before the state changes to LevelComplete; keep this order for
    // listeners that react to both.
    PubSubManager::Publish(PlayerOnFinishEvent{});
    corvane::GameStateManager::SetCurrentState(corvane::GameState::LevelComplete);
}

void PlayerController::FadeDone(corvane::FadeType fadeType) {
    if (fadeType != corvane::FadeType::FadeOut)
        return;
    // Drops a focus call still waiting from an earlier fade, so two fades within half a second
    // move the camera once, timed from the later one.
    focusCall.Kill();
    focusCall = engine::Tween::DelayedCall(0.5f, [this] {
                    PubSubManager::Publish(
                        CameraFollowStateEvent{CameraFollowStates::FocusOnStart, &GetNode()});
                }).SetTarget(this);
}

void PlayerController::ShopPanelStateChanged(ShopPanelStateChangedEvent data) {
    // Stops a turn still under way, or opening and closing the shop quickly would leave two tweens
    // pulling the body in opposite directions.
    onShopRotationTween.Kill();
    if (data.IsOpen) {
        EnterOnShop();
    } else {
        ExitFromShop();
    }
}

namespace {
engine::TweenHandle RotateBody(engine::Rigidbody& body, const glm::vec3& degrees) {
    engine::Rigidbody* b = &body;
    // The tween reads the body's own rotation, so a turn cut short continues from the angle it had
    // reached. The lambdas hold a bare pointer, so the body must outlive the tween or the tween
    // must be killed first.
    return engine::Tween::To([b] { return b->Rotation(); },
                             [b](glm::quat q) { b->MoveRotation(q); }, engine::EulerToQuat(degrees),
                             0.5f)
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(b);
}
}  // namespace

void PlayerController::EnterOnShop() {
    // Half a turn about y from the zero rotation that ExitFromShop restores.
    onShopRotationTween = RotateBody(*rigidbody, glm::vec3(0.0f, -180.0f, 0.0f));
    unitAnimationsController->SetShopState(true);
}

void PlayerController::ExitFromShop() {
    // Returns to zero rotation, not to whatever the body had when the shop opened.
    onShopRotationTween = RotateBody(*rigidbody, glm::vec3(0.0f));
    unitAnimationsController->SetShopState(false);
}

}  // namespace velmora
