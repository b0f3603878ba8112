#include "velmora/managers/GameManagers.h"

#include "corvane/core/CorvaneCore.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/PlayLevelState.h"

namespace velmora {

void GameManagers::BindLaunchInitializers() {
    corvane::CorvaneCore::BindInitializer("LoadLevelManager", &LoadLevelManager::Initialize);
}

void GameManagers::ResetStaticState() {
    corvane::CorvaneCore::ResetStaticState();
    LoadLevelManager::Reset();
    PlayLevelState::ResetData();
}

}  // namespace velmora
