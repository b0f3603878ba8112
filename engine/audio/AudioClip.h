#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono 16-bit PCM sound. Clips are immutable once made and shared between sources;
// each has a serial number the audio backends key their buffers by.
class AudioClip {
  public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);

    const std::string& Name() const { return name_; }
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t SampleCount() const { return samples_.size(); }
    float Length() const;  // seconds
    std::uint64_t Serial() const { return serial_; }

    // Converts float samples in [-1, 1] (values outside are clipped).
    static std::shared_ptr<const AudioClip> FromFloats(std::string name,
                                                       const std::vector<float>& samples,
                                                       int sampleRate);

  private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
    std::uint64_t serial_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
