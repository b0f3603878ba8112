#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace corvane {

class AudioManagerBehaviour;

// The framework's sound service: one-shot effects, music on two channels with a
// cross-fade, and the saved mute switch. Everything forwards to the manager behaviour
// made at launch; before that (or without it) every call is a no-op.
class AudioManager {
  public:
    static void Initialize();
    static void Reset();

    static AudioManagerBehaviour* Behaviour() { return S().audioManagerBehaviour.Get(); }
    static engine::Event<>& OnAudioStateChange() { return S().onAudioStateChange; }
    static bool IsMuted();

    static void Mute();
    static void UnMute();
    static void PlaySfx(const engine::AudioClipPtr& clip, float volume);
    static void PlayMusic(const engine::AudioClipPtr& clip, float fadeDuration);
    static void PauseMusic();
    static void ResumeMusic();

  private:
    struct State {
        engine::Ref<AudioManagerBehaviour> audioManagerBehaviour;
        engine::Event<> onAudioStateChange{"OnAudioStateChange"};
        State();
    };
    static State& S();
};

}  // namespace corvane
