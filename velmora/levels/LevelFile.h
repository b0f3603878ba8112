#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "velmora/levels/LevelData.h"

namespace velmora {

// Reads and checks a level file. Anything missing, mistyped or out of range stops the
// load with one engine::DataError that names the file and the field.
class LevelFile {
  public:
    static LevelData Load(const std::filesystem::path& file);
    static LevelData Parse(const nlohmann::json& json, const std::string& file);

    // Platform template names a level may use; course pieces are named by their records
    // in PieceRegistry.
    static constexpr const char* kStartPlatform = "Start Platform";
    static constexpr const char* kBuildingPlatform = "Building Platform";
    static constexpr const char* kFinishPlatform = "Finish Platform";
    // Lowest respawn point above its platform's top: a racer brought back near it drops
    // onto the roof.
    static constexpr float kMinRespawnHeight = 0.5f;
    // The least open air between two roofs side by side.
    static constexpr float kForkGap = 1.0f;
};

}  // namespace velmora
