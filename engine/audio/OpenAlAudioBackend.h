#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through OpenAL Soft. Open() fails (and the caller falls back to silence) when
// no device can be opened; nothing here throws.
class OpenAlAudioBackend : public AudioBackend {
  public:
    OpenAlAudioBackend();
    ~OpenAlAudioBackend() override;

    // Opens the default device; on failure returns false and says why in error.
    bool Open(std::string& error);
    bool IsOpen() const { return context_ != nullptr; }
    std::string Name() const override { return "openal: " + deviceName_; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, const AudioClip& clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLooping(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsSounding(VoiceId voice) const override;
    void SetMasterGain(float gain) override;

    std::size_t BufferCount() const { return buffers_.size(); }

  protected:
    // Takes an opened device (ALCdevice) and makes its context with attributes (an ALCint
    // list, or nullptr); on failure closes the device and says why in error.
    bool Start(void* device, const int* attributes, std::string& error);
    void* DeviceHandle() const { return device_; }
    void Close();

  private:
    unsigned BufferFor(const AudioClip& clip);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::string deviceName_;
    std::unordered_map<std::uint64_t, unsigned> buffers_;  // clip serial -> AL buffer
};

}  // namespace engine
