#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "velmora/game/LaunchOptions.h"

namespace velmora {

// The velmora executable: parses the command line, runs the game windowed or headless,
// writes the report. Returns the process exit status.
int VelmoraMain(int argc, const char* const* argv);

// Runs one configured game; split out so tests can run the app in-process.
int RunGame(const LaunchOptions& options, nlohmann::json* report);

// $XDG_DATA_HOME/velmora, or ~/.local/share/velmora.
std::filesystem::path DefaultDataDirectory();

}  // namespace velmora
