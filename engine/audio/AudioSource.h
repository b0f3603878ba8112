#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// A sound channel on a node: one clip with volume, pitch and looping, plus one-shots on
// top. Disabling the component (or its node) stops it.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return clip_; }
    // A new clip stops what was playing.
    void SetClip(AudioClipPtr clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // 0..3
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from its beginning (a playing or paused clip starts over).
    void Play();
    void Pause();
    // Goes on from a pause; nothing when not paused.
    void UnPause();
    // Stops the clip and this source's one-shots.
    void Stop();
    // Plays clip once at Volume() × volumeScale and the current pitch, over whatever the
    // source is playing.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // True while the clip plays or is paused, as a paused source still holds its place.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    float Time() const { return time_; }  // seconds into the clip

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    void Advance(float dt);
    void DetachFromSystem();
    AudioBackend::VoiceId EnsureVoice();
    void ReleaseVoice();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    AudioSystem* system_ = nullptr;
    AudioBackend::VoiceId voice_ = AudioBackend::kNoVoice;
};

}  // namespace engine
