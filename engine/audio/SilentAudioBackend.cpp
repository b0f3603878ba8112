#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioBackend::VoiceId SilentAudioBackend::CreateVoice() {
    const VoiceId id = next_++;
    voices_.insert(id);
    return id;
}

}  // namespace engine
