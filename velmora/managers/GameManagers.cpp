#include "velmora/managers/GameManagers.h"

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/debug/DebugConsoleDefaults.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "velmora/events/LevelSetEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/PlayLevelState.h"

namespace velmora {

void GameManagers::BindLaunchInitializers() {
    corvane::CorvaneCore::BindInitializer("LoadLevelManager", &LoadLevelManager::Initialize);
    corvane::DebugConsoleDefaults::SetLevelPublisher(
        [](int level) { corvane::PubSubManager::Publish(LevelSetEvent{level}); });
}

void GameManagers::ResetStaticState() {
    corvane::CorvaneCore::ResetStaticState();
    LoadLevelManager::Reset();
    PlayLevelState::ResetData();
}

}  // namespace velmora
