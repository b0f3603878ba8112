#pragma once

#include <cstdint>

#include "engine/core/Connection.h"
#include "velmora/events/LevelSetEvent.h"

namespace velmora {

// Which level scene is played next and the stage the player has reached; both persist.
// Level scenes are build indices 1 … maxLevels (0 is the boot scene). After each
// completed level a different level is picked at random.
class LoadLevelManager {
  public:
    static constexpr std::int32_t StartLevelIndex = 1;

    static void Initialize();
    static void InitData();
    static void Reset();

    // Loads, at the frame's end, the requested cheat level or the current level.
    static void LoadNextLevel(bool cheatLevel);
    // The player leaves a finished level: the next level and stage are picked and saved.
    static void LevelDone();
    // Makes `index` the current (and saved) level, as a start from the command line does.
    static void SetCurrentLevelIndex(std::int32_t index);
    static void IncrementLevel();
    static void FindNextRandomLevel();

    static void OnCheatLevelSet(LevelSetEvent data);

    static std::int32_t CurrentStage() { return S().currentStage; }
    static std::int32_t CurrentLevelIndex() { return S().currentLevelIndex; }
    static std::int32_t MaxLevels() { return S().maxLevels; }

  private:
    struct State {
        std::int32_t maxLevels = 0;
        std::int32_t currentStage = 1;
        std::int32_t currentLevelIndex = StartLevelIndex;
        std::int32_t cheatLevelIndex = 0;
        engine::Connection cheatLevelSet;
    };
    static State& S();
};

}  // namespace velmora
