#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Small building blocks for sounds made in code: tones, sweeps, noise and envelopes,
// written into a float buffer. Noise has its own fixed seed, so making a sound never
// touches the game's random stream and always gives the same samples.
class SoundSynth {
  public:
    explicit SoundSynth(int sampleRate = kDefaultRate, float seconds = 0.0f);

    static constexpr int kDefaultRate = 22050;

    enum class Wave { Sine, Square, Triangle, Saw };

    int SampleRate() const { return rate_; }
    std::vector<float>& Samples() { return samples_; }
    std::size_t IndexOf(float seconds) const;

    // Adds a tone from start for length seconds, its frequency gliding from f0 to f1,
    // shaped by a short attack and an exponential decay (decay = time to fall to ~37%).
    void Tone(float start, float length, float f0, float f1, float gain, Wave wave = Wave::Sine,
              float attack = 0.005f, float decay = 1e9f);
    // Adds noise through a one-pole low-pass whose cutoff glides from c0 to c1 (Hz), under
    // a bell envelope peaking at peakAt (0..1 of length).
    void Noise(float start, float length, float c0, float c1, float gain, float peakAt = 0.5f);
    // Adds a noise burst that falls off exponentially.
    void NoiseHit(float start, float length, float cutoff, float gain, float decay);
    // Scales the whole buffer so its loudest sample is at peak.
    void Normalize(float peak);
    // Rounds off the loudest moments: scales the buffer to a peak of 1 and bends every
    // sample through tanh (drive sets how hard), so the body of a sound comes up against
    // its peaks. A drive of 0 or less leaves the buffer alone.
    void Saturate(float drive);
    // The buffer normalised to peak, as a clip.
    AudioClipPtr ToClip(std::string name, float peak);
    // The clip ToClip gives for a synth of these seconds after compose, made when its
    // samples are first read.
    static AudioClipPtr Deferred(std::string name, float seconds, float peak,
                                 std::function<void(SoundSynth&)> compose,
                                 int sampleRate = kDefaultRate);

  private:
    float NextNoise();

    int rate_;
    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x9E3779B9u;
};

}  // namespace engine
