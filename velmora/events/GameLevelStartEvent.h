#pragma once

namespace velmora {

// The start button was accepted and the state is Game.
struct GameLevelStartEvent {};

}  // namespace velmora
