/*
 * Stands in for a sound device: it hands out voice ids and tracks which are live, while the
 * playback calls do nothing and IsSounding is false even after Play.
 */
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing. Used headless, in tests and wherever no sound device opens.
class SilentAudioBackend : public AudioBackend {
  public:
    SilentAudioBackend();
    std::string Name() const override { return "silent"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId, const AudioClip&) override {}
    void SetGain(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetLooping(VoiceId, bool) override {}
    void Play(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Stop(VoiceId) override {}
    bool IsSounding(VoiceId) const override { return false; }
    void SetMasterGain(float) override {}

    std::size_t VoiceCount() const { return voices_.size(); }

  private:
    // CreateVoice takes the id from here and counts up, so a destroyed voice's id is not handed
    // out again.
    VoiceId next_ = 1;
    std::vector<VoiceId> voices_;  // live ids, unordered
};

}  // namespace engine
