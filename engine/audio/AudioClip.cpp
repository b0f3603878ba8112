#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      serial_(nextSerial++) {}

float AudioClip::Length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

std::shared_ptr<const AudioClip> AudioClip::FromFloats(std::string name,
                                                       const std::vector<float>& samples,
                                                       int sampleRate) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), sampleRate);
}

}  // namespace engine
