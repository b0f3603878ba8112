#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Square and saw are scaled down to 0.6 and 0.7, while sine and triangle reach 1. The triangle
// starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
float WaveAt(SoundSynth::Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case SoundSynth::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case SoundSynth::Wave::Square:
            return phase < 0.5f ? 0.6f : -0.6f;
        case SoundSynth::Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case SoundSynth::Wave::Saw:
            return 0.7f * (2.0f * phase - 1.0f);
    }
    return 0.0f;
}
}  // namespace

// rate_ is declared before samples_, so the fallback for a rate of 0 or below is already in place
// when the buffer is sized.
SoundSynth::SoundSynth(int sampleRate, float seconds)
    : rate_(sampleRate > 0 ? sampleRate : kDefaultRate),
      samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_))) {}

std::size_t SoundSynth::IndexOf(float seconds) const {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_));
}

// A xorshift generator: a nonzero state never becomes zero, so the noise does not die out.
// Dividing by 2^31 and subtracting 1 maps the 32-bit state to -1..1.
float SoundSynth::NextNoise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void SoundSynth::Tone(float start, float length, float f0, float f1, float gain, Wave wave,
                      float attack, float decay) {
    const std::size_t first = IndexOf(start);
    const std::size_t count = IndexOf(length);
    const float dt = 1.0f / static_cast<float>(rate_);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        const float u = t / length;
        const float f = f0 + (f1 - f0) * u;
        // Phase is summed step by step instead of computed as f * t, so a gliding frequency bends
        // the wave without jumps. Wrapping keeps it in the range WaveAt expects.
        phase += f * dt;
        phase -= std::floor(phase);
        float env = std::exp(-t / decay);
        if (t < attack)
            env *= t / attack;
        // A short release so a tone never ends on a click.
        const float tail = length - t;
        if (tail < 0.004f)
            env *= tail / 0.004f;
        samples_[first + i] += gain * env * WaveAt(wave, phase);
    }
}

void SoundSynth::Noise(float start, float length, float c0, float c1, float gain, float peakAt) {
    const std::size_t first = IndexOf(start);
    const std::size_t count = IndexOf(length);
    const float dt = 1.0f / static_cast<float>(rate_);
    // Keeps both envelope divisions, by peak and by 1 - peak, away from zero.
    const float peak = std::clamp(peakAt, 0.05f, 0.95f);
    float low = 0.0f;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count);
        const float cutoff = c0 + (c1 - c0) * u;
        // Low-pass coefficient for this sample's cutoff: 1000 Hz at a rate of 22050 gives about
        // 0.25, so low moves a quarter of the way to each new noise value.
        const float a = 1.0f - std::exp(-kTwoPi * cutoff * dt);
        low += a * (NextNoise() - low);
        const float env =
            u < peak ? std::sin(0.5f * std::numbers::pi_v<float> * u / peak)
                     : std::cos(0.5f * std::numbers::pi_v<float> * (u - peak) / (1.0f - peak));
        samples_[first + i] += gain * env * env * low;
    }
}

// Unlike Noise, the cutoff is fixed, so its coefficient is computed once, and there is no attack:
// the envelope starts at full level.
void SoundSynth::NoiseHit(float start, float length, float cutoff, float gain, float decay) {
    const std::size_t first = IndexOf(start);
    const std::size_t count = IndexOf(length);
    const float dt = 1.0f / static_cast<float>(rate_);
    const float a = 1.0f - std::exp(-kTwoPi * cutoff * dt);
    float low = 0.0f;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        low += a * (NextNoise() - low);
        float env = std::exp(-t / decay);
        const float tail = length - t;
        if (tail < 0.004f)
            env *= tail / 0.004f;
        samples_[first + i] += gain * env * low;
    }
}

void SoundSynth::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples_)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f)
        return;
    const float k = peak / loudest;
    for (float& s : samples_)
        s *= k;
}

void SoundSynth::Saturate(float drive) {
    if (drive <= 0.0f)
        return;
    Normalize(1.0f);
    const float k = 1.0f / std::tanh(drive);
    for (float& s : samples_)
        s = std::tanh(drive * s) * k;
}

AudioClipPtr SoundSynth::ToClip(std::string name, float peak) {
    Normalize(peak);
    return AudioClip::FromFloats(std::move(name), samples_, rate_);
}

AudioClipPtr SoundSynth::Deferred(std::string name, float seconds, float peak,
                                  std::function<void(SoundSynth&)> compose, int sampleRate) {
    // An empty synth applies the same rate fallback and rounding as the real one, so the sample
    // count given to the clip matches the buffer built later.
    const SoundSynth sized(sampleRate, 0.0f);
    const std::size_t count = sized.IndexOf(seconds);
    const int rate = sized.SampleRate();
    return std::make_shared<AudioClip>(std::move(name), count, rate,
                                       [seconds, peak, rate, compose = std::move(compose)] {
                                           SoundSynth s(rate, seconds);
                                           compose(s);
                                           s.Normalize(peak);
                                           return AudioClip::ToPcm(s.samples_);
                                       });
}

}  // namespace engine
