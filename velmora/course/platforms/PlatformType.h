/*
 * The kinds of platform, stored as explicit 32-bit values.
 */
#pragma once

#include <cstdint>

namespace velmora {

enum class PlatformType : std::int32_t { Building = 0, Start = 1, Finish = 2 };

}  // namespace velmora
