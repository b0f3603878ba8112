#include "velmora/units/enemy/EnemySkinsController.h"

#include "velmora/skins/SkinsManager.h"

namespace velmora {

void EnemySkinsController::InitData() {
    UnitSkinsController::InitData();
    SetSkinData(SkinsManager::GetEnemySkinData());
    Own(SkinsManager::OnUnitSkinChanged().Connect(this,
                                                  &EnemySkinsController::OnPlayerSkinChanged));
}

void EnemySkinsController::OnPlayerSkinChanged(UnitSkinData playerSkin) {
    if (!CurrentSkinData().Equals(playerSkin))
        return;
    // The two swap: what the player took off was worn by nobody else. A new draw could
    // repeat another bot's skin once the level's draws have used up the pile.
    const UnitSkinData takenOff = SkinsManager::TakenOffSkinData();
    SetSkinData(takenOff.Equals(playerSkin) ? SkinsManager::GetEnemySkinData() : takenOff);
}

}  // namespace velmora
