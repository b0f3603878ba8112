#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace corvane {

// Plays a sound whose pitch climbs one step with each play and sinks back over time, so
// a quick run of the same effect rises in tone.
class CustomAudioPitchController : public engine::Component {
  public:
    engine::AudioSource* audioSource = nullptr;  // the node's own when left empty
    engine::AudioClipPtr audioClip;
    float volume = 1.0f;
    float startPitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 2.0f;
    float pitchIncrementStep = 0.1f;
    float pitchDecrementSpeed = 0.5f;  // per second

    float CurrentPitch() const { return currentPitch; }
    void PlayEffect();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void SetCurrentPitch(float pitch);

    float currentPitch = 1.0f;
};

}  // namespace corvane
