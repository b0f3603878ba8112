/*
 * Tallies haptic requests per pattern and remembers the latest one.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Indexed by the enum's value, with one slot per HapticType; a new enumerator needs a larger array
// here and in the header.
std::int64_t Haptics::counts_[9] = {};
HapticType Haptics::last_ = HapticType::Selection;

void Haptics::Play(HapticType type) {
    ++counts_[static_cast<int>(type)];
    last_ = type;
    Log::Debug("haptic pattern {}", static_cast<int>(type));
}

std::int64_t Haptics::PlayCount(HapticType type) {
    return counts_[static_cast<int>(type)];
}

void Haptics::Reset() {
    std::fill(std::begin(counts_), std::end(counts_), 0);
    last_ = HapticType::Selection;
}

}  // namespace engine
