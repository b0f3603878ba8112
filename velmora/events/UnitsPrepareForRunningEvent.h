#pragma once

namespace velmora {

// Racers take their prepare-for-running pose; sent right after the level start.
struct UnitsPrepareForRunningEvent {};

}  // namespace velmora
