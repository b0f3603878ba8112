#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace velmora {

class IPlatformRespawnData;
struct RespawnUnitEvent;

// Numbers the course's platforms in hierarchy order and puts fallen racers back near
// the last one they reached.
class UnitsRespawnManager : public engine::Component {
  public:
    engine::Node* platformsContainer = nullptr;
    engine::Node* gamePlayLocation = nullptr;
    bool testPlay = false;

    const std::vector<IPlatformRespawnData*>& Platforms() const { return platformRespawnDataList; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void RespawnUnit(RespawnUnitEvent data);

    std::vector<IPlatformRespawnData*> platformRespawnDataList;
};

}  // namespace velmora
