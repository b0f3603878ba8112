#pragma once

namespace velmora {

// The 3-2-1 countdown has ended: the race runs.
struct TimerCountDoneEvent {};

}  // namespace velmora
