#include "velmora/course/spawning/UnitsRespawnManager.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/interfaces/IPlatformRespawnData.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

using corvane::PubSubManager;

void UnitsRespawnManager::Awake() {
    PubSubManager::RegisterListener<RespawnUnitEvent>(this, &UnitsRespawnManager::RespawnUnit);
    engine::Node* search = testPlay ? gamePlayLocation : platformsContainer;
    platformRespawnDataList.clear();
    if (search)
        platformRespawnDataList = search->GetComponentsInChildren<IPlatformRespawnData>();
    for (std::size_t i = 0; i < platformRespawnDataList.size(); ++i)
        platformRespawnDataList[i]->SetPlatformIndex(static_cast<int>(i));
}

void UnitsRespawnManager::OnDestroy() {
    PubSubManager::UnregisterListener<RespawnUnitEvent>(this, &UnitsRespawnManager::RespawnUnit);
}

void UnitsRespawnManager::RespawnUnit(RespawnUnitEvent data) {
    if (!data.UnitController || platformRespawnDataList.empty())
        return;
    // An index from outside the course would read past the list; the nearest end is
    // the sensible place to come back.
    const int last = static_cast<int>(platformRespawnDataList.size()) - 1;
    const int index =
        data.PlatformIndex < 0 ? 0 : (data.PlatformIndex > last ? last : data.PlatformIndex);
    IPlatformRespawnData* platform = platformRespawnDataList[static_cast<std::size_t>(index)];
    data.UnitController->GetNode().SetPosition(platform->RespawnPoint() +
                                               2.0f * engine::Random::OnUnitSphere());
    data.UnitController->Respawn();
}

}  // namespace velmora
