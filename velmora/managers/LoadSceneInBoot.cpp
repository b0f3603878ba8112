/*
 * Leaves the boot scene by asking for the current level, not the cheat one.
 */
#include "velmora/managers/LoadSceneInBoot.h"

#include "velmora/managers/LoadLevelManager.h"

namespace velmora {

void LoadSceneInBoot::Start() {
    LoadLevelManager::LoadNextLevel(false);
}

}  // namespace velmora
