#pragma once

namespace velmora {

// The player's ball went through the hoop and the racer has shrunk away.
struct PlayerOnFinishEvent {};

}  // namespace velmora
