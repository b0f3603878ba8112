#pragma once

#include <cstdint>

namespace velmora {

// The debug console asks for a level scene by build index.
struct LevelSetEvent {
    std::int32_t Level = 0;
};

}  // namespace velmora
