#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "velmora/units/enemy/BotSkill.h"

namespace engine {
class Node;
}

namespace velmora {

struct SetUnitsSpawnPointsEvent;

// What the racers' spawner is built with: where racers go and the templates of the
// player's racer and a bot (names that may be missing from the registry).
struct SpawnUnitsRefs {
    engine::Required<engine::Node*> unitsContainer;
    std::string playerPrefab = {};
    std::string enemyPrefab = {};
};

// Creates the player's racer on the first spawn point and the bots on the others, in a
// random order, once the start platform hands out its points.
class SpawnUnitsManager : public engine::Component, public SpawnUnitsRefs {
  public:
    using Refs = SpawnUnitsRefs;
    explicit SpawnUnitsManager(Refs refs) : Refs(std::move(refs)) {}

    int amountEnemies = 5;
    // Handed to every bot it creates.
    BotSkill botSkill;

    // The player's racer writes itself here when it is created; reads absent once that
    // racer is gone with its scene.
    static engine::Ref<engine::Node> PlayerTransform;

    const glm::vec3& PlayerSpawnPosition() const { return playerSpawnPosition; }
    const std::vector<engine::Node*>& EnemySpawnPoints() const { return spawnPoints; }

    void Awake() override;

  private:
    void SetUnitsSpawnPoints(SetUnitsSpawnPointsEvent data);

    glm::vec3 playerSpawnPosition{0.0f};
    std::vector<engine::Node*> spawnPoints;
};

}  // namespace velmora
