/*
 * Lists the states that a CameraFollowStateEvent can carry, defaulting to None.
 */
#pragma once

#include <cstdint>

namespace velmora {

enum class CameraFollowStates : std::int32_t {
    None = 0,
    FocusOnStart = 1,
    StartFollow = 2,
    StopFollow = 3,
};

}  // namespace velmora
