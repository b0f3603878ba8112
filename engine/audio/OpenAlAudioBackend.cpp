#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend() = default;

OpenAlAudioBackend::~OpenAlAudioBackend() {
    Close();
}

bool OpenAlAudioBackend::Open(std::string& error) {
    if (IsOpen())
        return true;
    if (!platform::LoadSoundLibrary(error))
        return false;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return false;
    }
    return Start(device, nullptr, error);
}

bool OpenAlAudioBackend::Start(void* openedDevice, const int* attributes, std::string& error) {
    ALCdevice* device = AsDevice(openedDevice);
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device gave no usable context";
        return false;
    }
    device_ = device;
    context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "default";
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
    alGetError();
    return true;
}

void OpenAlAudioBackend::Close() {
    if (!context_)
        return;
    // Sources are gone by now (the system destroys its voices first); buffers are ours.
    for (auto& [serial, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    buffers_.clear();
    // The order matters: buffers are deleted while their context is still current, the context is
    // released before it is destroyed, and the device is closed last.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
    context_ = nullptr;
    device_ = nullptr;
}

// Buffers are keyed by clip serial and kept until Close, so a clip is uploaded once. A failed
// upload returns 0 and is not stored, so the next SetClip with that clip tries again.
unsigned OpenAlAudioBackend::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.Serial()); it != buffers_.end())
        return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip.Samples().data(),
                 static_cast<ALsizei>(clip.SampleCount() * sizeof(std::int16_t)),
                 clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.Serial(), buffer);
    return buffer;
}

AudioBackend::VoiceId OpenAlAudioBackend::CreateVoice() {
    if (!IsOpen())
        return kNoVoice;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return kNoVoice;
    // Flat, non-positional sound: the game's audio is all "2-D".
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return static_cast<VoiceId>(source);
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    if (!IsOpen() || voice == kNoVoice)
        return;
    ALuint source = voice;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

void OpenAlAudioBackend::SetClip(VoiceId voice, const AudioClip& clip) {
    if (!IsOpen() || voice == kNoVoice)
        return;
    const ALuint buffer = BufferFor(clip);
    // OpenAL refuses to swap the buffer of a playing source, so it is stopped first. Buffer 0,
    // from a failed upload, detaches the old clip and leaves the voice with nothing to play.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (IsOpen() && voice != kNoVoice)
        alSourcef(voice, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    // OpenAL refuses a pitch of 0 or below; a tiny one is as good as frozen.
    if (IsOpen() && voice != kNoVoice)
        alSourcef(voice, AL_PITCH, std::max(0.01f, pitch));
}

void OpenAlAudioBackend::SetLooping(VoiceId voice, bool loop) {
    if (IsOpen() && voice != kNoVoice)
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Play(VoiceId voice) {
    if (IsOpen() && voice != kNoVoice)
        alSourcePlay(voice);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    if (IsOpen() && voice != kNoVoice)
        alSourcePause(voice);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (IsOpen() && voice != kNoVoice)
        alSourceStop(voice);
}

bool OpenAlAudioBackend::IsSounding(VoiceId voice) const {
    if (!IsOpen() || voice == kNoVoice)
        return false;
    // Keeps this value if the query fails, so an invalid voice counts as not sounding, as a paused
    // one does.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::SetMasterGain(float gain) {
    if (IsOpen())
        alListenerf(AL_GAIN, std::max(0.0f, gain));
}

}  // namespace engine
