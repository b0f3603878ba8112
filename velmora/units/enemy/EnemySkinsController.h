#pragma once

#include "velmora/units/base/UnitSkinsController.h"

namespace velmora {

// A bot draws its skin from the bots' pile when it is created. Should the player put on
// the skin it wears, the bot takes the one the player took off, so no two racers of a
// level look alike.
class EnemySkinsController : public UnitSkinsController {
  public:
    void InitData() override;

  private:
    void OnPlayerSkinChanged(UnitSkinData playerSkin);
};

}  // namespace velmora
