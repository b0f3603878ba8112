/*
 * Looks up the behaviour through its Ref on each call and passes the request on if it is there.
 * The state-change event is kept here rather than in the behaviour, so listeners can register
 * before Initialize. The behaviour raises it through OnAudioStateChange.
 */
#include "corvane/systems/audio/AudioManager.h"

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/audio/AudioManagerBehaviour.h"

namespace corvane {

namespace {
void IgnoreAudioStateChange() {}
}  // namespace

AudioManager::State::State() {
    // Added in the constructor, so the State that Reset builds has this listener too.
    onAudioStateChange.Add(&IgnoreAudioStateChange);
}

AudioManager::State& AudioManager::S() {
    static State state;
    return state;
}

void AudioManager::Initialize() {
    S().audioManagerBehaviour = CorvaneCore::InitializeManagerBehaviour<AudioManagerBehaviour>();
}

void AudioManager::Reset() {
    // Clears the listeners others have added as well as the behaviour reference.
    S() = State{};
}

bool AudioManager::IsMuted() {
    const AudioManagerBehaviour* b = Behaviour();
    // Without a behaviour the answer is false, whatever the saved switch holds.
    return b && b->IsMuted();
}

void AudioManager::Mute() {
    if (auto* b = Behaviour())
        b->SetIsMuted(true);
}

void AudioManager::UnMute() {
    if (auto* b = Behaviour())
        b->SetIsMuted(false);
}

void AudioManager::PlaySfx(const engine::AudioClipPtr& clip, float volume) {
    if (auto* b = Behaviour())
        b->PlayOneShot(clip, volume);
}

void AudioManager::PlayMusic(const engine::AudioClipPtr& clip, float fadeDuration) {
    if (auto* b = Behaviour())
        b->PlayMusic(clip, fadeDuration);
}

void AudioManager::PauseMusic() {
    if (auto* b = Behaviour())
        b->PauseMusic();
}

void AudioManager::ResumeMusic() {
    if (auto* b = Behaviour())
        b->ResumeMusic();
}

}  // namespace corvane
