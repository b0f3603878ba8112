/*
 * Each call starts its own routine with its own copy of the load action, so replacing the action
 * leaves pending waits unchanged.
 */
#include "corvane/systems/advertising/AdvertisingManagerBehaviour.h"

namespace corvane {

void AdvertisingManagerBehaviour::LoadInterstitialWithDelay(float delay) {
    StartRoutine(RunWithDelay(delay, interstitialLoad));
}

engine::Routine AdvertisingManagerBehaviour::RunWithDelay(float delay,
                                                          std::function<void()> action) {
    co_await engine::Seconds(delay);
    if (action)
        action();
}

}  // namespace corvane
