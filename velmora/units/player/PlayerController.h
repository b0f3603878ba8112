#pragma once

#include "corvane/systems/fade/FadeType.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

class PlayerInputController;

// The player's racer: touch input, the follow camera, the shop pose and ending the level.
class PlayerController : public UnitController {
  public:
    using UnitController::UnitController;

    void UnitActivated() override;
    void StartJumpingOnFinish(glm::vec3 jumpDirection, glm::vec3 hoopPosition,
                              int bonusType) override;
    void OnJumpPointsCollect() override { CreditJumpPoint(); }

    PlayerInputController* InputController() const { return inputController; }
    // The player's racer of the running scene; null before it is made and once it is gone.
    static PlayerController* Current();

  protected:
    void InitData() override;
    void TearDown() override;
    void ActivateUnit() override;
    void UnitDeactivated() override;
    void OnBallOnHoop() override;
    void OnHit() override { KnockBack(); }
    void OnDead() override { StopAndRequestRespawn(); }
    void OnRespawn() override { ActivateUnit(); }

  private:
    void FadeDone(corvane::FadeType fadeType);
    void ShopPanelStateChanged(ShopPanelStateChangedEvent data);
    void EnterOnShop();
    void ExitFromShop();

    PlayerInputController* inputController = nullptr;
    // The latest shop turn, kept so that the opposite one can stop it.
    engine::TweenHandle onShopRotationTween;
    // The delayed camera focus, kept so that a new fade can replace it.
    engine::TweenHandle focusCall;
};

}  // namespace velmora
