/*
 * Holds one pitch that each play raises and each frame lowers, with every change going through
 * SetCurrentPitch to stay within the limits.
 */
#include "corvane/systems/audio/CustomAudioPitchController.h"

#include <algorithm>

#include "corvane/systems/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace corvane {

void CustomAudioPitchController::Awake() {
    if (!audioSource)
        audioSource = GetNode().GetComponent<engine::AudioSource>();
}

void CustomAudioPitchController::Start() {
    SetCurrentPitch(startPitch);
}

void CustomAudioPitchController::Update() {
    SetCurrentPitch(currentPitch - pitchDecrementSpeed * engine::Time::DeltaTime());
}

void CustomAudioPitchController::PlayEffect() {
    if (audioSource) {
        // The sound uses the pitch from before the step, so with the defaults back-to-back plays
        // start at 1.0, 1.1, 1.2.
        audioSource->SetPitch(currentPitch);
        if (!AudioManager::IsMuted())
            audioSource->PlayOneShot(audioClip, volume);
    }
    // The step counts even when muted or without a source.
    SetCurrentPitch(currentPitch + pitchIncrementStep);
}

void CustomAudioPitchController::SetCurrentPitch(float pitch) {
    // min and max may be given the wrong way round; the narrower reading never escapes.
    const float lo = std::min(minPitch, maxPitch);
    const float hi = std::max(minPitch, maxPitch);
    currentPitch = std::clamp(pitch, lo, hi);
}

}  // namespace corvane
