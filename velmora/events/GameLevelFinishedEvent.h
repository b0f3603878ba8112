#pragma once

#include "velmora/events/GameLevelDoneType.h"

namespace velmora {

// The stage-complete panel opened: the player won (place 1 to 3) or lost.
struct GameLevelFinishedEvent {
    ::velmora::GameLevelDoneType GameLevelDoneType = ::velmora::GameLevelDoneType::win;
};

}  // namespace velmora
