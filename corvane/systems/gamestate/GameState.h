/*
 * Lists the values the global game state can take, None at start.
 */
#pragma once

#include <cstdint>

namespace corvane {

enum class GameState : std::int32_t {
    None = 0,
    Menu = 1,
    PreGame = 2,
    Game = 3,
    LevelComplete = 4,
    LevelFailed = 5,
};

}  // namespace corvane
