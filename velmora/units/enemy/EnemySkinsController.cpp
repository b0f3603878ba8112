#include "velmora/units/enemy/EnemySkinsController.h"

#include "velmora/skins/SkinsManager.h"

namespace velmora {

void EnemySkinsController::InitData() {
    UnitSkinsController::InitData();
    SetSkinData(SkinsManager::GetEnemySkinData());
    SkinsManager::OnUnitSkinChanged().Add(this, &EnemySkinsController::OnPlayerSkinChanged);
    listening = true;
}

// The notification is class-level and outlives the scene.
void EnemySkinsController::OnDestroy() {
    if (listening)
        SkinsManager::OnUnitSkinChanged().Remove(this, &EnemySkinsController::OnPlayerSkinChanged);
    listening = false;
}

void EnemySkinsController::OnPlayerSkinChanged(UnitSkinData playerSkin) {
    // The pile's next entries are neither another bot's skin nor the player's.
    if (CurrentSkinData().Equals(playerSkin))
        SetSkinData(SkinsManager::GetEnemySkinData());
}

}  // namespace velmora
