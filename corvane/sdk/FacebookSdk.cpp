/*
 * Holds the SDK's state and completes initialisation synchronously.
 */
#include "corvane/sdk/FacebookSdk.h"

namespace corvane {

FacebookSdk::State& FacebookSdk::S() {
    static State state;
    return state;
}

void FacebookSdk::Init(const std::function<void()>& onInitComplete) {
    // Set before the callback, so code run from it already sees IsInitialized as true.
    S().initialized = true;
    if (onInitComplete)
        onInitComplete();
}

}  // namespace corvane
