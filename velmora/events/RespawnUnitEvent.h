#pragma once

#include <cstdint>

namespace velmora {

class UnitController;

// A knocked-out racer asks to come back on a platform.
struct RespawnUnitEvent {
    ::velmora::UnitController* UnitController = nullptr;
    std::int32_t PlatformIndex = 0;
};

}  // namespace velmora
