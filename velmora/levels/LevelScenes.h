#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/SceneManager.h"
#include "velmora/levels/LevelData.h"

namespace velmora {

// The game's build list: the boot scene, then one scene per level file in the order of
// levels.json. Every file is read and checked up front, so a bad level stops the start
// with its message instead of surfacing mid-game.
class LevelScenes {
  public:
    static std::vector<engine::SceneDefinition> BuildList(const std::filesystem::path& assetsDir);
    // The checked levels of the last BuildList, by build index (index 0 unused).
    static const LevelData* Level(int buildIndex);
    static int LevelCount();
};

}  // namespace velmora
