/*
 * Ties the brain to the shared racer's life: reading starts after the base activation and stops on
 * deactivation or before a finish jump. A score publishes a respawn request carrying a callback,
 * which switches the node back on, scales it to full size and readies its body again.
 */
#include "velmora/units/enemy/EnemyController.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "velmora/events/RespawnUnitsOnFinishEvent.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/enemy/EnemyBrainController.h"

namespace velmora {

void EnemyController::InitData() {
    UnitController::InitData();
    enemyBrainController = GetNode().GetComponent<EnemyBrainController>();
}

void EnemyController::ActivateUnit() {
    // Speed left from a fall or jump is cleared, so the bot does not carry it into its next start.
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    MakeBodyDynamicUpright();
}

void EnemyController::UnitActivated() {
    UnitController::UnitActivated();
    enemyBrainController->StartReadInput();
}

void EnemyController::UnitDeactivated() {
    enemyBrainController->StopReadInput();
}

void EnemyController::StartJumpingOnFinish(glm::vec3 jumpDirection, glm::vec3 hoopPosition,
                                           int bonusType) {
    enemyBrainController->StopReadInput();
    UnitController::StartJumpingOnFinish(jumpDirection, hoopPosition, bonusType);
}

void EnemyController::OnBallOnHoop() {
    // The finish platform runs the callback inside Publish, while this bot is alive: it
    // holds the bot bare, which fits in the function object without an allocation.
    corvane::PubSubManager::Publish(
        RespawnUnitsOnFinishEvent{&GetNode(), [this] { UnitOnFinishRespawn(); }});
}

void EnemyController::UnitOnFinishRespawn() {
    GetNode().SetActive(true);
    // The finish animation waits for the 0.3 second scaling to end, while ActivateUnit below runs
    // at once.
    engine::Tween::DoScale(GetNode(), 1.0f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([this] {
        unitAnimationsController->SetOnFinishState();
    });
    ActivateUnit();
}

}  // namespace velmora
