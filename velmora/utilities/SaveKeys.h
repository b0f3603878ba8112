#pragma once

namespace velmora {

// Save keys of the game. Skin keys are composite: "SkinBought_" + id, "SkinSelected" + id.
struct SaveKeys {
    static constexpr const char* SkinBought_ = "SkinBought_";
    static constexpr const char* SkinSelected = "SkinSelected";
    static constexpr const char* PlayerName = "PlayerName";
    static constexpr const char* CurrentLevelIndex = "CurrentLevelIndex";
    static constexpr const char* CurrentStage = "CurrentStage";
    static constexpr const char* LevelCount = "LC";
};

}  // namespace velmora
