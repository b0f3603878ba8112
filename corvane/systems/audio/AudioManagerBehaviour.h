#pragma once

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace corvane {

// The audio manager's per-frame half: the effect channel on its own node, two looping
// music channels below it, the cross-fade between them and the mute switch.
class AudioManagerBehaviour : public engine::Component {
  public:
    static constexpr float DefaultMusicVolume = 0.25f;

    bool IsMuted() const { return isMuted; }
    // Stores the switch, tells OnAudioStateChange, sets the music volume (muted music
    // keeps running silently) and saves it.
    void SetIsMuted(bool muted);

    void PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale);
    void PlayMusic(const engine::AudioClipPtr& clip, float fadeDuration);
    void PauseMusic();
    void ResumeMusic();

    int ActiveMusicSourceIndex() const { return activeMusicSourceIndex; }
    engine::AudioSource* MusicSource(int index) const { return musicAudioSources[index]; }
    engine::AudioSource* EffectSource() const { return thisAudioSource; }

    void Awake() override;

  private:
    engine::Routine CrossFade(int from, int to, float duration, unsigned generation);
    float MusicTarget() const { return isMuted ? 0.0f : DefaultMusicVolume; }

    std::array<engine::AudioSource*, 2> musicAudioSources{};
    engine::AudioSource* thisAudioSource = nullptr;
    int activeMusicSourceIndex = 0;
    bool isMuted = false;
    unsigned fadeGeneration = 0;
};

}  // namespace corvane
