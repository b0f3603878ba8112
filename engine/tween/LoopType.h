#pragma once

namespace engine {

// How a looping tween starts its next cycle.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play back to the start, then forward again
    Incremental,  // add the change again on top of where the cycle ended
};

}  // namespace engine
