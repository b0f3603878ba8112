#include "velmora/units/enemy/EnemySkinsController.h"

#include "velmora/skins/SkinsManager.h"

namespace velmora {

void EnemySkinsController::InitData() {
    UnitSkinsController::InitData();
    SetSkinData(SkinsManager::GetEnemySkinData());
}

}  // namespace velmora
