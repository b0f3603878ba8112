#pragma once

#include <vector>

#include "engine/core/Node.h"

namespace velmora {

// The start platform's spawn points, published on its first frame.
struct SetUnitsSpawnPointsEvent {
    std::vector<engine::Node*> SpawnPoints;
};

}  // namespace velmora
