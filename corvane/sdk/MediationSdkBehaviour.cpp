/*
 * Passes each frame's unscaled time to Advance, so a time scale of zero does not stop the service.
 */
#include "corvane/sdk/MediationSdkBehaviour.h"

#include "corvane/sdk/MediationSdk.h"
#include "engine/core/Time.h"

namespace corvane {

void MediationSdkBehaviour::Update() {
    MediationSdk::Advance(engine::Time::UnscaledDeltaTime());
}

}  // namespace corvane
