#pragma once

namespace velmora {

// Why a racer was knocked out, as the player is told it.
enum class FallCause {
    None,
    MissedRoof,    // left the roof's far end and came down short of the next one
    OffTheEdge,    // ran off a side (or the back) of the roof
    Crashed,       // ran into a wall while still on a roof
    HitBillboard,  // broke a billboard just before
    HitBoxes,      // broke a stack of boxes just before
    HitVent,       // ran into a vent just before
};

}  // namespace velmora
