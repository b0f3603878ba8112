#pragma once

#include "engine/audio/AudioClip.h"

namespace corvane {

// The framework's own sounds, registered by name in the engine's clip registry the first
// time one is asked for. A game that registers a clip under the same name first (or
// later) has its own played instead.
class CorvaneAudioClips {
  public:
    static constexpr const char* kClick = "Click";

    // The button press, the default of ButtonAudioController.
    static engine::AudioClipPtr Click();
};

}  // namespace corvane
