#pragma once

#include <cstdint>

namespace velmora {

enum class GameLevelDoneType : std::int32_t { win = 0, lose = 1 };

// Places 1 to 3 win; placeIndex is 0-based, -1 for a player not in the standings.
constexpr GameLevelDoneType LevelDoneTypeForPlace(int placeIndex) {
    return placeIndex >= 0 && placeIndex <= 2 ? GameLevelDoneType::win : GameLevelDoneType::lose;
}

}  // namespace velmora
