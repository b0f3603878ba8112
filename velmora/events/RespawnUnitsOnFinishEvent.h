#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace velmora {

// A bot scored: the finish platform moves it to a finish spot, then runs the callback.
struct RespawnUnitsOnFinishEvent {
    engine::Node* unitTransform = nullptr;
    std::function<void()> OnUnitFinishRespawn;
};

}  // namespace velmora
