#pragma once

#include "engine/core/Event.h"

namespace velmora {

// The level controller. Only its class-level end-of-level notification lives here for
// now: invoking StartFadeIn starts the transition out of the current level scene (an
// interstitial request and the covering fade); the controller itself subscribes to it.
class StartGameStateManager {
  public:
    static engine::Event<>& StartFadeIn() {
        static engine::Event<> startFadeIn;
        return startFadeIn;
    }
};

}  // namespace velmora
