#include "velmora/course/spawning/SpawnUnitsManager.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/utilities/Shuffle.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/RequireConfigured.h"
#include "velmora/events/SetUnitsSpawnPointsEvent.h"
#include "velmora/units/enemy/EnemyBrainController.h"

namespace velmora {

using corvane::PubSubManager;

engine::Ref<engine::Node> SpawnUnitsManager::PlayerTransform;

void SpawnUnitsManager::Awake() {
    engine::RequireConfigured(*this,
                              {{"playerPrefab", playerPrefab}, {"enemyPrefab", enemyPrefab}});
    Own(PubSubManager::Connect<SetUnitsSpawnPointsEvent>(this,
                                                         &SpawnUnitsManager::SetUnitsSpawnPoints));
}

void SpawnUnitsManager::SetUnitsSpawnPoints(SetUnitsSpawnPointsEvent data) {
    spawnPoints = std::move(data.SpawnPoints);
    if (spawnPoints.empty())
        return;
    playerSpawnPosition = spawnPoints.front()->Position();
    // Removed before the shuffle, so no bot can land on the player's point and spawnPoints holds
    // bot spots only.
    spawnPoints.erase(spawnPoints.begin());
    corvane::Shuffle(spawnPoints);

    engine::Prefabs::Instantiate(playerPrefab, unitsContainer, playerSpawnPosition);
    // The shorter of the two limits decides: six points leave five for five bots, while four
    // points leave room for three.
    for (int i = 0; i < amountEnemies && i < static_cast<int>(spawnPoints.size()); ++i) {
        engine::Node* bot = engine::Prefabs::Instantiate(
            enemyPrefab, unitsContainer, spawnPoints[static_cast<std::size_t>(i)]->Position());
        if (auto* brain = bot ? bot->GetComponent<EnemyBrainController>() : nullptr)
            brain->SetSkill(botSkill);
    }
}

}  // namespace velmora
