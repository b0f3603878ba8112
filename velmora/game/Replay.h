#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/ReplayFile.h"
#include "engine/input/InputSystem.h"
#include "velmora/levels/AutoplayStyle.h"

namespace velmora {

// One played run, enough to play it again to the frame: the engine's record (which game
// version and assets made it, the seed, the save it started from, the step of every frame
// and every input event from outside the game) with the run's options and the levels it
// played. startSave none: the run started from defaults (so did recordings made before
// the save was kept).
struct Replay : engine::ReplayRecord {
    std::optional<int> level;
    bool race = false;
    bool autoplay = false;
    AutoplayStyle autoplayStyle = AutoplayStyle::Skilled;
    std::optional<int> levels;
    std::optional<double> maxSeconds;
    std::vector<int> levelsPlayed;
};

// The game's replay file: the engine's, with the game's format name, its run options and
// the levels it played.
class ReplayFile {
  public:
    static constexpr const char* kFormat = "velmora-replay";
    static constexpr int kFormatVersion = 1;

    static std::string GameVersion();
    // A hash of every file of an asset folder, names and contents.
    static std::string AssetsHash(const std::filesystem::path& assetsDir);

    // Throws engine::DataError naming the file (and the field) when the file cannot be
    // written.
    static void Write(const std::filesystem::path& file, const Replay& replay);
    // Empty when Write could put a replay at file; otherwise why not. Leaves nothing behind.
    static std::string CannotWrite(const std::filesystem::path& file);
    // Reads and checks a replay for this game with these assets. Throws engine::DataError
    // with one clear message: unreadable, damaged (checksum or form), made by another
    // version, or recorded with other assets.
    static Replay Read(const std::filesystem::path& file, const std::string& assetsHash);
};

}  // namespace velmora
