#pragma once

#include "engine/ui/ScreenFlash.h"

// The knock-out cue is the engine's screen flash.
namespace velmora {
using engine::ScreenFlash;
using engine::ScreenFlashRefs;
}  // namespace velmora
