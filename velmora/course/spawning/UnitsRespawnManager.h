#pragma once

#include <vector>

#include <glm/vec3.hpp>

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

    // How far from its platform's respawn point a racer comes back.
    static constexpr float kRespawnSpread = 2.0f;

    const std::vector<IPlatformRespawnData*>& Platforms() const { return platformRespawnDataList; }

    // Where a racer comes back for a random point on the unit sphere: point + spread ×
    // onSphere unless the racer would stand inside solid geometry there.
    static glm::vec3 ClearSpot(const engine::Node& unit, const glm::vec3& point,
                               const glm::vec3& onSphere);

    void Awake() override;

  private:
    void RespawnUnit(RespawnUnitEvent data);
    static bool Blocked(const engine::Node& unit, const glm::vec3& feet);

    std::vector<IPlatformRespawnData*> platformRespawnDataList;
};

}  // namespace velmora
