/*
 * Tells a win from a loss in GameLevelFinishedEvent.
 */
#pragma once

#include <cstdint>

namespace velmora {

enum class GameLevelDoneType : std::int32_t { win = 0, lose = 1 };

}  // namespace velmora
