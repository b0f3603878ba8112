#pragma once

#include <cstdint>

namespace velmora {

// The racer's body variants.
enum class UnitSkinType : std::int32_t {
    Simple = 0,
    Hood = 1,
    Penny = 2,
};

}  // namespace velmora
