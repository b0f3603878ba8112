#include "velmora/managers/GameManagers.h"

#include <string>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/debug/DebugConsoleDefaults.h"
#include "corvane/systems/debug/DebugOverlays.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/ui/UIManager.h"
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/events/LevelSetEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/LoadSceneInBoot.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/units/animation/RacerClips.h"
#include "velmora/utilities/PhysicsLayers.h"

namespace velmora {

void GameManagers::BindLaunchInitializers() {
    const std::vector<std::string> bus{"PubSubManager"};
    corvane::CorvaneCore::RegisterFirst({{"LoadLevelManager", bus, &LoadLevelManager::Initialize},
                                         {"SkinsManager", bus, &SkinsManager::Initialize}});
    corvane::CorvaneCore::OverlayFactory() = &corvane::DebugOverlays::Create;
    // The screens' restart control and debug key reload the level, progress unchanged.
    corvane::UIManager::RestartLevelAction() = [] { LoadLevelManager::LoadNextLevel(false); };
    corvane::DebugConsoleDefaults::SetLevelPublisher(
        [](int level) { corvane::PubSubManager::Publish(LevelSetEvent{level}); });
}

void GameManagers::ResetStaticState() {
    corvane::CorvaneCore::ResetStaticState();
    LoadLevelManager::Reset();
    SkinsManager::Reset();
    PlayLevelState::ResetData();
    GameSounds::Reset();
}

void GameManagers::Launch(engine::App& app, std::vector<engine::SceneDefinition> buildList) {
    PhysicsLayers::RequireNamed();  // the app has applied the physics settings by now
    RacerClips::Register();         // before any scene loads the racer's controller
    ResetStaticState();
    app.Scenes().SetBuildList(std::move(buildList));
    BindLaunchInitializers();
    corvane::CorvaneCore::Initialize();
    GameSounds::SetUpMix();
    app.Scenes().LoadSceneImmediate(0);
}

std::vector<engine::SceneDefinition> GameManagers::PlaceholderBuildList() {
    std::vector<engine::SceneDefinition> scenes;
    scenes.push_back({"Boot", [](engine::Scene& scene) {
                          scene.CreateNode("Load Scene In Boot")->AddComponent<LoadSceneInBoot>();
                      }});
    for (int i = 1; i <= PlaceholderLevelCount; ++i) {
        const std::string name = "Level " + std::to_string(i);
        // The name is captured by value because the function runs when the scene is loaded, long
        // after this loop has ended.
        scenes.push_back({name, [name](engine::Scene& scene) { scene.CreateNode(name); }});
    }
    return scenes;
}

}  // namespace velmora
