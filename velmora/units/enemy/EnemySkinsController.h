#pragma once

#include "velmora/units/base/UnitSkinsController.h"

namespace velmora {

// A bot draws its skin once, when it is created, from the bots' pile.
class EnemySkinsController : public UnitSkinsController {
  public:
    void InitData() override;
};

}  // namespace velmora
