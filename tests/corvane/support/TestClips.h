#pragma once

#include <string>

#include "engine/audio/SoundSynth.h"

namespace corvane::testing {

// A plain tone of `seconds`, so the framework's tests need none of the game's sounds.
inline engine::AudioClipPtr Tone(const std::string& name, float seconds, float hz = 440.0f) {
    engine::SoundSynth s(engine::SoundSynth::kDefaultRate, seconds);
    s.Tone(0.0f, seconds, hz, hz, 1.0f);
    return s.ToClip(name, 0.5f);
}

}  // namespace corvane::testing
