// The OpenAL functions the sound backend calls, each a stub that finds the real function
// in the lazily opened OpenAL library on its first call. OpenAlAudioBackend::Open loads
// the library first, so a missing one means silent audio, as a missing device does. A
// function newly used from OpenAL needs its line here (the link fails until it has one).
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/platform/desktop/LazyLibrary.h"

namespace engine {
LazyLibrary& OpenAlLibrary() {
    static LazyLibrary library("OpenAL", {"libopenal.so.1", "libopenal.so"});
    return library;
}
}  // namespace engine

#define ENGINE_OPENAL_IMPORT(ret, name, params, args)                                 \
    extern "C" ret name params {                                                      \
        static const auto real =                                                      \
            reinterpret_cast<decltype(&name)>(engine::OpenAlLibrary().Symbol(#name)); \
        return real args;                                                             \
    }

// clang-format off
ENGINE_OPENAL_IMPORT(void, alBufferData, (ALuint buffer, ALenum format, const ALvoid *data, ALsizei size, ALsizei freq), (buffer, format, data, size, freq))
ENGINE_OPENAL_IMPORT(void, alDeleteBuffers, (ALsizei n, const ALuint *buffers), (n, buffers))
ENGINE_OPENAL_IMPORT(void, alDeleteSources, (ALsizei n, const ALuint *sources), (n, sources))
ENGINE_OPENAL_IMPORT(void, alGenBuffers, (ALsizei n, ALuint *buffers), (n, buffers))
ENGINE_OPENAL_IMPORT(void, alGenSources, (ALsizei n, ALuint *sources), (n, sources))
ENGINE_OPENAL_IMPORT(ALenum, alGetError, (void), ())
ENGINE_OPENAL_IMPORT(void, alGetSourcei, (ALuint source, ALenum param, ALint *value), (source, param, value))
ENGINE_OPENAL_IMPORT(void, alListener3f, (ALenum param, ALfloat value1, ALfloat value2, ALfloat value3), (param, value1, value2, value3))
ENGINE_OPENAL_IMPORT(void, alListenerf, (ALenum param, ALfloat value), (param, value))
ENGINE_OPENAL_IMPORT(void, alSource3f, (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3), (source, param, value1, value2, value3))
ENGINE_OPENAL_IMPORT(void, alSourcePause, (ALuint source), (source))
ENGINE_OPENAL_IMPORT(void, alSourcePlay, (ALuint source), (source))
ENGINE_OPENAL_IMPORT(void, alSourceStop, (ALuint source), (source))
ENGINE_OPENAL_IMPORT(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
ENGINE_OPENAL_IMPORT(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
ENGINE_OPENAL_IMPORT(ALCboolean, alcCloseDevice, (ALCdevice *device), (device))
ENGINE_OPENAL_IMPORT(ALCcontext*, alcCreateContext, (ALCdevice *device, const ALCint* attrlist), (device, attrlist))
ENGINE_OPENAL_IMPORT(void, alcDestroyContext, (ALCcontext *context), (context))
ENGINE_OPENAL_IMPORT(ALCvoid*, alcGetProcAddress, (ALCdevice *device, const ALCchar *funcname), (device, funcname))
ENGINE_OPENAL_IMPORT(const ALCchar*, alcGetString, (ALCdevice *device, ALCenum param), (device, param))
ENGINE_OPENAL_IMPORT(ALCboolean, alcIsExtensionPresent, (ALCdevice *device, const ALCchar *extname), (device, extname))
ENGINE_OPENAL_IMPORT(ALCboolean, alcMakeContextCurrent, (ALCcontext *context), (context))
ENGINE_OPENAL_IMPORT(ALCdevice*, alcOpenDevice, (const ALCchar *devicename), (devicename))
// clang-format on
