#pragma once

#include <cstdint>

namespace velmora {

// State triggers of the racer's animator, fired by their names.
enum class UnitAnimationsStates : std::int32_t {
    None = 0,
    Respawn = 1,
    PrepareForRunning = 2,
};

}  // namespace velmora
