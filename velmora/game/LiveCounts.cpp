/*
 * Takes a snapshot of how many listeners, scene nodes and components exist at the moment of the
 * call. Now() asks each notification for its count and files it under a fixed name, then walks the
 * active and the persistent scene with the recursive CountNodes. Nothing is kept between calls, so
 * growth is found by comparing two snapshots.
 */
#include "velmora/game/LiveCounts.h"

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/managers/InputUpdateManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/names/PlayerNameUpdateManager.h"

namespace velmora {

namespace {
// Counts the node itself plus its whole subtree, so a leaf gives 1 and a parent with two leaves
// gives 3.
std::size_t CountNodes(const engine::Node& n) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < n.ChildCount(); ++i)
        count += CountNodes(*n.Child(i));
    return count;
}
std::size_t CountNodes(const engine::Scene& scene) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        count += CountNodes(*scene.Root(i));
    return count;
}
}  // namespace

std::size_t LiveCounts::TotalListeners() const {
    std::size_t n = 0;
    for (const auto& [name, count] : listeners)
        n += count;
    return n;
}

// A notification without listeners still gets an entry, with 0. The list is kept by hand: a
// notification not entered here is missing from TotalListeners() as well.
LiveCounts LiveCounts::Now() {
    LiveCounts c;
    auto& l = c.listeners;
    l["bus"] = corvane::PubSubManager::TotalListenerCount();
    l["OnFadeComplete"] = corvane::FadeGameManager::OnFadeComplete().Count();
    l["OnGameStateChange"] = corvane::GameStateManager::OnGameStateChange().Count();
    l["OnGameCurrencyChange"] = corvane::GameCurrencyManager::OnGameCurrencyChange().Count();
    l["OnVibrationStateChange"] = corvane::VibrationManager::OnVibrationStateChange().Count();
    l["OnAudioStateChange"] = corvane::AudioManager::OnAudioStateChange().Count();
    l["OnGoOffline"] = corvane::OfflineManager::OnGoOffline().Count();
    l["OnReturnOnline"] = corvane::OfflineManager::OnReturnOnline().Count();
    l["StartFadeIn"] = StartGameStateManager::StartFadeIn().Count();
    l["OnPlayerNameChanged"] = PlayerNameUpdateManager::OnPlayerNameChanged.Count();
    l["OnTouch"] = InputUpdateManager::OnTouch().Count();
    l["OnPlayerFinishJump"] = CameraFollowController::OnPlayerFinishJump().Count();
    l["OnPlayerJump"] = CameraFollowController::OnPlayerJump().Count();
    l["OnPlayerSpeedUpdate"] = CameraFollowController::OnPlayerSpeedUpdate().Count();
    // Without a current scene manager the three scene entries are absent from the map, not 0, and
    // nodes and components keep their default of 0.
    if (auto* scenes = engine::SceneManager::Current()) {
        l["sceneLoaded"] = scenes->sceneLoaded.Count();
        l["sceneUnloading"] = scenes->sceneUnloading.Count();
        l["sceneUnloaded"] = scenes->sceneUnloaded.Count();
        c.nodes = CountNodes(scenes->ActiveScene()) + CountNodes(scenes->PersistentScene());
        c.components = scenes->LiveComponentCount();
    }
    return c;
}

}  // namespace velmora
