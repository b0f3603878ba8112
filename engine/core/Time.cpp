/*
 * Keeps one shared clock in scaled and unscaled form, both advanced by BeginFrame.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::state_;

float Time::DeltaTime() {
    return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime;
}

void Time::SetTimeScale(float scale) {
    state_.timeScale = std::max(0.0f, scale);
}

void Time::Reset() {
    state_ = State{};
}

void Time::BeginFrame(float realDeltaTime) {
    // A negative step counts as zero and a long one as kMaximumDeltaTime; an unclamped 0.02 at
    // scale 0.5 adds 0.01 to time.
    const float unscaled = std::clamp(realDeltaTime, 0.0f, kMaximumDeltaTime);
    state_.unscaledDeltaTime = unscaled;
    state_.deltaTime = unscaled * state_.timeScale;
    state_.time += state_.deltaTime;
    state_.unscaledTime += unscaled;
    ++state_.frameCount;
}

}  // namespace engine
