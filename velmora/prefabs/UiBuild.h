#pragma once

#include "engine/ui/UiBuild.h"

// The game's screens build with the engine's helpers under their old name.
namespace velmora {
namespace uibuild = engine::uibuild;
}  // namespace velmora
