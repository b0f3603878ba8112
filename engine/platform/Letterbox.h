#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {

// Where a game of fixed aspect sits inside a window of any shape: as large as fits,
// centred, with bars on the two sides (or above and below) and never stretched. Pixels
// with the origin at the bottom left, as the input system and GL count them.
struct Letterbox {
    glm::ivec2 offset{0, 0};  // bottom-left corner of the game inside the window
    glm::ivec2 size{0, 0};    // the game's screen

    // `aspect` is width over height of the game (9:16 for a phone held upright).
    static Letterbox Fit(glm::ivec2 window, glm::ivec2 aspect);

    // A window pixel on the game's screen, or none when it falls on a bar.
    std::optional<glm::vec2> ToGame(glm::vec2 windowPixel) const;
    // Same, but a point on a bar is pulled to the nearest edge of the game: a drag that
    // started on the game and leaves it keeps its finger.
    glm::vec2 ToGameClamped(glm::vec2 windowPixel) const;
};

}  // namespace engine
