#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Mono 16-bit PCM sound. Clips are immutable once made and shared between sources;
// each has a serial number the audio backends key their buffers by. A clip made in code
// may be rendered on first use: its length is known up front, its samples are made only
// when a sound device first asks for them, so a run without one (headless) never makes
// them.
class AudioClip {
  public:
    using Renderer = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);
    // render gives sampleCount samples (more are cut, fewer padded with silence).
    AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Renderer render);

    const std::string& Name() const { return name_; }
    const std::vector<std::int16_t>& Samples() const;
    bool Rendered() const { return rendered_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t SampleCount() const { return sampleCount_; }
    float Length() const;  // seconds
    std::uint64_t Serial() const { return serial_; }

    // Converts float samples in [-1, 1] (values outside are clipped).
    static std::shared_ptr<const AudioClip> FromFloats(std::string name,
                                                       const std::vector<float>& samples,
                                                       int sampleRate);

    // Float samples in [-1, 1] as 16-bit PCM (values outside are clipped).
    static std::vector<std::int16_t> ToPcm(const std::vector<float>& samples);

  private:
    std::string name_;
    mutable std::vector<std::int16_t> samples_;
    std::size_t sampleCount_;
    int sampleRate_;
    std::uint64_t serial_;
    mutable Renderer render_;
    mutable std::once_flag renderOnce_;
    mutable bool rendered_ = true;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
