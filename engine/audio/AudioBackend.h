#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

// What the audio system needs from a sound output. A voice plays one clip at a time;
// playback state and timing are kept by the audio system, so a backend only mirrors
// what it is told.
class AudioBackend {
  public:
    using VoiceId = std::uint32_t;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioBackend() = default;
    virtual std::string Name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Gives the voice a clip; the voice is stopped.
    virtual void SetClip(VoiceId voice, const AudioClip& clip) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLooping(VoiceId voice, bool loop) = 0;
    virtual void Play(VoiceId voice) = 0;  // from the start, or on from a pause
    virtual void Pause(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Whether the output is still sounding (a voice the system considers finished may
    // still drain its last samples).
    virtual bool IsSounding(VoiceId voice) const = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Playback has moved on by seconds; a backend that records the mix renders them.
    virtual void Advanced(float /*seconds*/) {}
};

}  // namespace engine
