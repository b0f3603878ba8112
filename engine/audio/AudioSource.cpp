/*
 * Plays one main clip through a backend voice and passes one-shots on to the audio system. The
 * fields here are the record of playback: setters and controls change them first, then mirror the
 * change to the voice if there is one. The voice is made on the first Play that has a system and
 * is kept through disabling until the source is destroyed. While registered, the source has its
 * clock moved by the system through Advance.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::~AudioSource() {
    // OnDestroy clears system_, so this runs only for a source that did not go through it.
    if (system_) {
        system_->StopOneShots(this);
        system_->Unregister(this);
        ReleaseVoice();
    }
}

void AudioSource::Awake() {
    system_ = AudioSystem::Current();
}

void AudioSource::OnEnable() {
    if (system_)
        system_->Register(this);
    // Runs on each enable, so turning the component off and on starts the clip over.
    if (playOnAwake_ && clip_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system_)
        system_->Unregister(this);
}

void AudioSource::OnDestroy() {
    if (!system_)
        return;
    system_->StopOneShots(this);
    system_->Unregister(this);
    ReleaseVoice();
    system_ = nullptr;
}

void AudioSource::DetachFromSystem() {
    // The system is going away with its backend: forget the voice without touching it.
    voice_ = AudioBackend::kNoVoice;
    system_ = nullptr;
}

AudioBackend::VoiceId AudioSource::EnsureVoice() {
    if (!system_)
        return AudioBackend::kNoVoice;
    if (voice_ == AudioBackend::kNoVoice) {
        voice_ = system_->Backend().CreateVoice();
        // Setters called before the voice existed only stored their values, so they are applied
        // here.
        auto& b = system_->Backend();
        b.SetGain(voice_, volume_);
        b.SetPitch(voice_, pitch_);
        b.SetLooping(voice_, loop_);
        if (clip_)
            b.SetClip(voice_, *clip_);
    }
    return voice_;
}

void AudioSource::ReleaseVoice() {
    if (system_ && voice_ != AudioBackend::kNoVoice)
        system_->Backend().DestroyVoice(voice_);
    voice_ = AudioBackend::kNoVoice;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_)
        return;
    playing_ = paused_ = false;
    time_ = 0.0f;
    clip_ = std::move(clip);
    if (system_ && voice_ != AudioBackend::kNoVoice) {
        system_->Backend().Stop(voice_);
        if (clip_)
            system_->Backend().SetClip(voice_, *clip_);
    }
}

void AudioSource::SetVolume(float volume) {
    // std::clamp lets NaN through, so non-finite values are caught first; infinity gives 0 here,
    // not 1.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (system_ && voice_ != AudioBackend::kNoVoice)
        system_->Backend().SetGain(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.0f, 3.0f);
    if (system_ && voice_ != AudioBackend::kNoVoice)
        system_->Backend().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (system_ && voice_ != AudioBackend::kNoVoice)
        system_->Backend().SetLooping(voice_, loop_);
}

void AudioSource::Play() {
    if (!clip_ || !IsActiveAndEnabled())
        return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    if (const auto v = EnsureVoice(); v != AudioBackend::kNoVoice) {
        // The backend's Play goes on from a pause, so the Stop is what makes a paused clip start
        // over.
        system_->Backend().Stop(v);
        system_->Backend().Play(v);
    }
    if (system_)
        system_->soundStarted.Invoke(*clip_, volume_, pitch_);
}

void AudioSource::Pause() {
    if (!playing_ || paused_)
        return;
    paused_ = true;
    if (system_ && voice_ != AudioBackend::kNoVoice)
        system_->Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_)
        return;
    paused_ = false;
    if (system_ && voice_ != AudioBackend::kNoVoice)
        system_->Backend().Play(voice_);
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0.0f;
    if (!system_)
        return;
    if (voice_ != AudioBackend::kNoVoice)
        system_->Backend().Stop(voice_);
    system_->StopOneShots(this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !system_ || !IsActiveAndEnabled())
        return;
    // Fixed at the start: a later SetVolume does not reach a running one-shot. Volume 0.5 at scale
    // 3 gives 1.5, held to 1.
    const float gain = std::clamp(volume_ * std::max(0.0f, volumeScale), 0.0f, 1.0f);
    system_->PlayOneShot(clip, gain, pitch_, this);
}

void AudioSource::Advance(float dt) {
    if (!playing_ || paused_ || !clip_)
        return;
    // Pitch scales the clock, so at pitch 0 the clip holds its place and does not end.
    time_ += dt * pitch_;
    const float length = clip_->Length();
    if (time_ < length)
        return;
    if (loop_ && length > 0.0f) {
        // Keeps the overshoot: a 2 s clip that reaches 2.1 s goes on from 0.1 s.
        time_ = std::fmod(time_, length);
    } else {
        // The backend plays out its last samples by itself.
        playing_ = false;
        time_ = 0.0f;
    }
}

}  // namespace engine
