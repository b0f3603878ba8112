/*
 * Plays effects through one source and music through two channels that swap roles with each new
 * clip. PlayMusic starts the idle channel silently and leaves the volumes to CrossFade, which
 * moves them once a frame. Mute changes and fades both take their level from MusicTarget, so they
 * agree on it. Awake must run before effects or music are played, since it creates the sources.
 */
#include "corvane/systems/audio/AudioManagerBehaviour.h"

#include <algorithm>
#include <string>

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace corvane {

void AudioManagerBehaviour::Awake() {
    thisAudioSource = GetNode().GetComponent<engine::AudioSource>();
    if (!thisAudioSource)
        thisAudioSource = GetNode().AddComponent<engine::AudioSource>();
    engine::Node* holder = GetNode().CreateChild("Music Audio Sources");
    for (int i = 0; i < 2; ++i) {
        engine::Node* channel = holder->CreateChild("Music Audio Source " + std::to_string(i + 1));
        auto* source = channel->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        musicAudioSources[i] = source;
    }
    // Comes after the channels are made, so the saved switch also sets their volumes.
    SetIsMuted(SaveManager::Load(CorvaneSaveKeys::IsMuted, false));
}

void AudioManagerBehaviour::SetIsMuted(bool muted) {
    // Set before the event is raised and before MusicTarget is read, so listeners and volumes both
    // see the new value.
    isMuted = muted;
    AudioManager::OnAudioStateChange().Invoke();
    // Before set-up there are no channels yet; Awake reads the saved switch.
    if (engine::AudioSource* active = musicAudioSources[activeMusicSourceIndex]) {
        for (auto* s : musicAudioSources)
            s->SetVolume(MusicTarget());
        if (muted)
            active->Pause();
        active->UnPause();
    }
    SaveManager::Save(CorvaneSaveKeys::IsMuted, muted);
}

void AudioManagerBehaviour::PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale) {
    // SetIsMuted leaves the effect source's volume alone, so muting is applied here, when an
    // effect is about to start.
    if (isMuted || !clip)
        return;
    thisAudioSource->PlayOneShot(clip, volumeScale);
}

void AudioManagerBehaviour::PlayMusic(const engine::AudioClipPtr& clip, float fadeDuration) {
    if (!clip)
        return;
    const int from = activeMusicSourceIndex;
    // Swaps 0 and 1.
    activeMusicSourceIndex = 1 - activeMusicSourceIndex;
    engine::AudioSource* next = musicAudioSources[activeMusicSourceIndex];
    next->SetClip(clip);
    // The first fade step comes a frame later; without this the new clip would start at the
    // channel's previous volume.
    next->SetVolume(0.0f);
    next->Play();
    // The raised generation makes any fade still running quit at its next step, so two routines
    // never set the same volumes.
    StartRoutine(CrossFade(from, activeMusicSourceIndex, fadeDuration, ++fadeGeneration));
}

engine::Routine AudioManagerBehaviour::CrossFade(int from, int to, float duration,
                                                 unsigned generation) {
    engine::AudioSource* incoming = musicAudioSources[to];
    engine::AudioSource* outgoing = musicAudioSources[from];
    float p = 0.0f;
    while (true) {
        co_await engine::NextFrame();
        // A later call has taken both channels over; it finishes the job.
        if (generation != fadeGeneration)
            co_return;
        // With a duration of 2 s and frames of 0.25 s, p grows by 0.125 a step and reaches 1 after
        // eight; halfway, an unmuted target of 0.25 gives both channels 0.125. A duration of zero
        // or less skips the division and finishes on the first step.
        p = duration > 0.0f ? std::min(1.0f, p + engine::Time::DeltaTime() / duration) : 1.0f;
        // Read again each frame, so a mute switched during the fade takes effect at the next step.
        const float target = MusicTarget();
        incoming->SetVolume(target * p);
        outgoing->SetVolume(target * (1.0f - p));
        if (p >= 1.0f) {
            outgoing->Stop();
            co_return;
        }
    }
}

void AudioManagerBehaviour::PauseMusic() {
    musicAudioSources[activeMusicSourceIndex]->Pause();
}

void AudioManagerBehaviour::ResumeMusic() {
    musicAudioSources[activeMusicSourceIndex]->UnPause();
}

}  // namespace corvane
