#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppSystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"

namespace engine {

class AudioSource;

// The app's sound output. Keeps the playback clock of every audio source (so state and
// timing are the same with or without a device), owns the pool of one-shot voices and
// mirrors everything into the backend.
class AudioSystem : public AppSystem {
  public:
    // Opens a sound device; nullptr (with the reason in error) when there is none.
    using DeviceOpener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
    static DeviceOpener DefaultDevice();

    // With wantDevice a device is tried; when it cannot be opened, or without wantDevice,
    // the silent backend is used, and a failed open says so in one log line.
    explicit AudioSystem(bool wantDevice, const DeviceOpener& openDevice = DefaultDevice());
    // For tests: a given backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    static AudioSystem* Current() { return current_; }

    AudioBackend& Backend() { return *backend_; }
    bool IsSilent() const { return silent_; }

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // The level of the whole mix on its way out, under the master volume: the game sets
    // it once for its clips, so the player's volume control keeps its 0..1 range.
    float OutputGain() const { return outputGain_; }
    void SetOutputGain(float gain);

    // Plays clip once on a pooled voice; owner lets a source stop its own one-shots.
    void PlayOneShot(const AudioClipPtr& clip, float gain, float pitch, const void* owner);
    void StopOneShots(const void* owner);
    std::size_t ActiveOneShots(const void* owner = nullptr) const;

    // Every sound that starts (source play, resume excluded, and one-shots): the clip,
    // its gain and its pitch. Lets tests and tools see what would be heard.
    Event<const AudioClip&, float, float> soundStarted;

    // Advances playback by unscaled frame time: sound goes on while the game is paused.
    void EndFrame() override;
    void Advance(float dt);

    static constexpr std::size_t kMaxOneShots = 32;

  private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    struct OneShot {
        AudioBackend::VoiceId voice = AudioBackend::kNoVoice;
        AudioClipPtr clip;
        float remaining = 0.0f;  // seconds of playback left
        const void* owner = nullptr;
        bool busy = false;
    };

    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    float masterVolume_ = 1.0f;
    float outputGain_ = 1.0f;
    std::vector<AudioSource*> sources_;
    std::vector<OneShot> oneShots_;
    AudioSystem* previous_ = nullptr;
    static AudioSystem* current_;
};

}  // namespace engine
