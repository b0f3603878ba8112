#pragma once

#include "engine/tween/TweenHandle.h"
#include "velmora/units/base/UnitSkinsController.h"

namespace velmora {

class UnitAnimationsController;

// The player's racer wears the selected skin and follows every change made in the shop,
// with a small pop of the model and the skin-changed animation.
class PlayerSkinController : public UnitSkinsController {
  public:
    // Configured.
    engine::Node* modelTransform = nullptr;

    void InitData() override;
    void SetSkinData(UnitSkinData skinData) override;

    void OnDestroy() override;

  private:
    engine::TweenHandle scaleTween;
    UnitAnimationsController* animationsController = nullptr;
};

}  // namespace velmora
