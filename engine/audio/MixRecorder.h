#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A sound output that plays nothing aloud: OpenAL mixes into memory (its loopback device)
// as the game's clock moves on, and the mix goes into a 48 kHz stereo float wave file.
// It is the same mixer, voices, gains and master gain a sound device gets, so the file
// holds what the player hears; a headless run records at its own pace. nullptr, with the
// reason in error, when it cannot start.
std::unique_ptr<AudioBackend> OpenMixRecorder(const std::filesystem::path& wavPath,
                                              std::string& error);

}  // namespace engine
