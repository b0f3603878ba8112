#pragma once

#include <filesystem>
#include <vector>

namespace velmora {

// assets/levels/levels.json: the level files in build order. Scene 0 is the boot scene,
// so the first file listed is scene 1.
class LevelBuildList {
  public:
    static constexpr const char* kFileName = "levels.json";

    static std::vector<std::filesystem::path> Load(const std::filesystem::path& levelsDir);
};

}  // namespace velmora
