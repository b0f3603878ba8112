/*
 * Holds one mono sound, given either as samples or as a function that makes them on first need.
 * Both constructors fix the sample count at once, so Length works without rendering, and Samples
 * runs the renderer a single time.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

// sampleCount_ reads samples_ after the move, so samples_ must stay declared ahead of it in the
// class.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleCount_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      serial_(nextSerial++) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Renderer render)
    : name_(std::move(name)),
      sampleCount_(sampleCount),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      serial_(nextSerial++),
      render_(std::move(render)),
      rendered_(false) {}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (!rendered_) {
        // If the renderer throws, the once flag stays unset and the next call tries again.
        std::call_once(renderOnce_, [this] {
            samples_ = render_();
            samples_.resize(sampleCount_, 0);
            render_ = nullptr;
            rendered_ = true;
        });
    }
    return samples_;
}

float AudioClip::Length() const {
    return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_);
}

std::vector<std::int16_t> AudioClip::ToPcm(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Full scale is 32767 on both sides, so -1 gives -32767, and 0.5 gives 16383.5, rounded
        // away from zero to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloats(std::string name,
                                                       const std::vector<float>& samples,
                                                       int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), ToPcm(samples), sampleRate);
}

}  // namespace engine
