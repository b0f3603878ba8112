#pragma once

#include "velmora/units/base/UnitController.h"

namespace velmora {

class EnemyBrainController;

// A bot: its brain replaces the finger; after scoring it reappears on a finish spot.
class EnemyController : public UnitController {
  public:
    using UnitController::UnitController;

    void UnitActivated() override;
    void StartJumpingOnFinish(glm::vec3 jumpDirection, glm::vec3 hoopPosition,
                              int bonusType) override;
    void OnJumpPointsCollect() override { CreditJumpPoint(); }

    EnemyBrainController* Brain() const { return enemyBrainController; }

  protected:
    void InitData() override;
    void ActivateUnit() override;
    void UnitDeactivated() override;
    void OnBallOnHoop() override;
    void OnHit() override { KnockBack(); }
    void OnDead() override { StopAndRequestRespawn(); }
    void OnRespawn() override { ActivateUnit(); }

  private:
    void UnitOnFinishRespawn();

    // Looked up on the bot's own node in InitData and null before that.
    EnemyBrainController* enemyBrainController = nullptr;
};

}  // namespace velmora
