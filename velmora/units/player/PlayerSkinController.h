#pragma once

#include <utility>
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/units/base/UnitSkinsController.h"

namespace velmora {

class UnitAnimationsController;

// What the player's skins are built with: the model that pops on a change.
struct PlayerSkinRefs {
    engine::Required<engine::Node*> modelTransform;
};

// The player's racer wears the selected skin and follows every change made in the shop,
// with a small pop of the model and the skin-changed animation.
class PlayerSkinController : public UnitSkinsController, public PlayerSkinRefs {
  public:
    using Refs = PlayerSkinRefs;
    explicit PlayerSkinController(Refs refs) : Refs(std::move(refs)) {}

    void InitData() override;
    void SetSkinData(UnitSkinData skinData) override;

    void OnDestroy() override;

  private:
    engine::TweenHandle scaleTween;
    UnitAnimationsController* animationsController = nullptr;
};

}  // namespace velmora
