#pragma once

#include <cstdint>

namespace velmora {

// What a trampoline does to a racer that enters it.
enum class TrampolineType : std::int32_t {
    Simple = 0,  // an ordinary jump with the trampoline's force and uplift
    Finish = 1,  // a computed arc to the landing target, with hoop and multiplier
};

}  // namespace velmora
