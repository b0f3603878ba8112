#include "corvane/systems/audio/CorvaneAudioClips.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/SoundSynth.h"

namespace corvane {

namespace {

engine::AudioClipPtr MakeClick() {
    using engine::SoundSynth;
    SoundSynth s(SoundSynth::kDefaultRate, 0.05f);
    s.Tone(0.0f, 0.05f, 1800.0f, 1440.0f, 1.0f, SoundSynth::Wave::Sine, 0.001f, 0.012f);
    s.NoiseHit(0.0f, 0.015f, 6000.0f, 0.5f, 0.004f);
    // A click is all attack: it sounds as loud as sounds with far higher peaks.
    return s.ToClip(CorvaneAudioClips::kClick, 0.25f);
}

void RegisterOnce() {
    // The initialiser of a local static runs once, so later calls skip the registry check.
    static const bool registered = [] {
        // A clip already registered under this name is kept.
        if (!engine::AudioClips::Has(CorvaneAudioClips::kClick))
            engine::AudioClips::Register(CorvaneAudioClips::kClick, &MakeClick);
        return true;
    }();
    (void)registered;
}

}  // namespace

engine::AudioClipPtr CorvaneAudioClips::Click() {
    // Must come before Get, so that the name is known to the registry.
    RegisterOnce();
    return engine::AudioClips::Get(kClick);
}

}  // namespace corvane
