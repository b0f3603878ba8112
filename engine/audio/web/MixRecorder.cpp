#include "engine/audio/MixRecorder.h"

namespace engine {

std::unique_ptr<AudioBackend> OpenMixRecorder(const std::filesystem::path&, std::string& error) {
    // The browser's OpenAL has no loopback device.
    error = "recording the mix needs the desktop build";
    return nullptr;
}

}  // namespace engine
