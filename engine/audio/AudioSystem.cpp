#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem* AudioSystem::current_ = nullptr;

AudioSystem::DeviceOpener AudioSystem::DefaultDevice() {
    return [](std::string& error) -> std::unique_ptr<AudioBackend> {
        // A missing device is told in our own one line; OpenAL's error lines would only
        // repeat it. Read before the first OpenAL call; a value set outside wins.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        auto openAl = std::make_unique<OpenAlAudioBackend>();
        // The sound libraries OpenAL probes (ALSA first) write their own complaints
        // straight to stderr; nothing else runs while the device opens, so hush it.
        std::fflush(stderr);
        const int savedErr = dup(STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        // Both descriptors are needed: without the saved copy stderr could not be put back, so if
        // either call failed it is left alone.
        if (savedErr >= 0 && devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        const bool opened = openAl->Open(error);
        std::fflush(stderr);
        if (savedErr >= 0 && devNull >= 0)
            dup2(savedErr, STDERR_FILENO);
        if (devNull >= 0)
            close(devNull);
        if (savedErr >= 0)
            close(savedErr);
        if (!opened)
            return nullptr;
        return openAl;
    };
}

AudioSystem::AudioSystem(bool wantDevice, const DeviceOpener& openDevice) {
    if (wantDevice) {
        std::string error = "no sound device could be opened";
        // An empty opener counts as a failure and keeps the message above; an opener that fails
        // may replace it.
        if (auto device = openDevice ? openDevice(error) : nullptr) {
            Log::Info("Audio: playing through {}", device->Name());
            backend_ = std::move(device);
            silent_ = false;
        } else {
            Log::Warn("Audio: {}; the game runs without sound", error);
        }
    }
    if (!backend_)
        backend_ = std::make_unique<SilentAudioBackend>();
    oneShots_.reserve(kMaxOneShots);  // voices are added as needed, the list never moves
    previous_ = current_;
    current_ = this;
}

// The backend must not be null, as no fallback is made here. silent_ reads backend_ after the
// move, so backend_ has to be declared first.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)),
      silent_(dynamic_cast<SilentAudioBackend*>(backend_.get()) != nullptr) {
    oneShots_.reserve(kMaxOneShots);
    previous_ = current_;
    current_ = this;
}

AudioSystem::~AudioSystem() {
    // Sources forget their voices first, since they may outlive the backend those voices belong
    // to.
    for (AudioSource* s : sources_)
        s->DetachFromSystem();
    for (auto& o : oneShots_)
        backend_->DestroyVoice(o.voice);
    oneShots_.clear();
    if (current_ == this)
        current_ = previous_;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterGain(masterVolume_ * outputGain_);
}

void AudioSystem::SetOutputGain(float gain) {
    outputGain_ = std::max(0.0f, gain);
    backend_->SetMasterGain(masterVolume_ * outputGain_);
}

void AudioSystem::PlayOneShot(const AudioClipPtr& clip, float gain, float pitch,
                              const void* owner) {
    if (!clip)
        return;
    OneShot* slot = nullptr;
    for (auto& o : oneShots_)
        if (!o.busy) {
            slot = &o;
            break;
        }
    if (!slot && oneShots_.size() < kMaxOneShots) {
        oneShots_.push_back({backend_->CreateVoice(), nullptr, 0.0f, nullptr, false});
        slot = &oneShots_.back();
    }
    if (!slot) {
        // All voices busy: the one closest to its end gives way.
        slot = &*std::min_element(
            oneShots_.begin(), oneShots_.end(),
            [](const OneShot& a, const OneShot& b) { return a.remaining < b.remaining; });
        // The slot is taken over below, so the old sound is cut off and no longer counts for its
        // owner.
        backend_->Stop(slot->voice);
    }
    // The floor keeps the division finite: at pitch 0 a 1 s clip counts as 100 s, at pitch 2 as
    // 0.5 s.
    const float p = std::max(0.01f, pitch);
    slot->clip = clip;
    slot->remaining = clip->Length() / p;
    slot->owner = owner;
    slot->busy = true;
    backend_->SetClip(slot->voice, *clip);
    backend_->SetLooping(slot->voice, false);
    backend_->SetGain(slot->voice, gain);
    backend_->SetPitch(slot->voice, p);
    backend_->Play(slot->voice);
    soundStarted.Invoke(*clip, gain, p);
}

// Null here matches only one-shots played without an owner, while ActiveOneShots takes null to
// mean all of them.
void AudioSystem::StopOneShots(const void* owner) {
    for (auto& o : oneShots_)
        if (o.busy && o.owner == owner) {
            backend_->Stop(o.voice);
            o.busy = false;
            o.clip.reset();
        }
}

std::size_t AudioSystem::ActiveOneShots(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(
        oneShots_.begin(), oneShots_.end(),
        [owner](const OneShot& o) { return o.busy && (!owner || o.owner == owner); }));
}

void AudioSystem::EndFrame() {
    Advance(Time::UnscaledDeltaTime());
}

void AudioSystem::Advance(float dt) {
    for (auto& o : oneShots_) {
        if (!o.busy)
            continue;
        o.remaining -= dt;
        if (o.remaining <= 0.0f && !backend_->IsSounding(o.voice)) {
            o.busy = false;
            o.clip.reset();
        }
    }
    // A source may stop itself while advancing; the list itself does not change here.
    for (AudioSource* s : sources_)
        s->Advance(dt);
    backend_->Advanced(dt);
}

void AudioSystem::Register(AudioSource* source) {
    // A second entry would advance the source twice a frame.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    // Does nothing for a source not in the list, as when OnDestroy follows OnDisable.
    std::erase(sources_, source);
}

}  // namespace engine
