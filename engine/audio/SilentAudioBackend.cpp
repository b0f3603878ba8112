#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

namespace {
// More than a race's one-shot pool and sources together: a first voice mid-race makes no
// allocation.
constexpr std::size_t kVoicesAhead = 128;
}  // namespace

SilentAudioBackend::SilentAudioBackend() {
    voices_.reserve(kVoicesAhead);
}

AudioBackend::VoiceId SilentAudioBackend::CreateVoice() {
    const VoiceId id = next_++;
    voices_.push_back(id);
    return id;
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
    const auto it = std::find(voices_.begin(), voices_.end(), voice);
    if (it == voices_.end())
        return;
    *it = voices_.back();
    voices_.pop_back();
}

}  // namespace engine
