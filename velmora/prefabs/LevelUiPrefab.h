#pragma once

#include "velmora/prefabs/LevelCompleteScreenPrefab.h"
#include "velmora/prefabs/MainMenuScreenPrefab.h"

namespace engine {
class Node;
}

namespace corvane {
class UIManager;
}

namespace velmora {

// What the level's screens hand back for wiring and for the built-in player.
struct LevelUi {
    corvane::UIManager* manager = nullptr;
    MainMenuScreen menu;
    LevelCompleteScreen results;
};

// The level scene's screens: the UI manager with the Menu, Game and LevelComplete
// screens, the results panels (awake from the scene's start, so they hear the finish),
// and every element's show/hide animation, press bounce, click sound and light sweep.
class LevelUiPrefab {
  public:
    static constexpr const char* kName = "Level UI";
    // Above the race HUD, below the fade overlay and the ads.
    static constexpr int kSortOrder = 5;

    static LevelUi Build(engine::Node& root);
};

}  // namespace velmora
