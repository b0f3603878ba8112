#pragma once

#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {
class App;
}

namespace velmora {

// The game's part of the framework launch: binds the initialisers of the game's static
// managers into the launch registry, resets their state, and starts an app as the game
// does.
class GameManagers {
  public:
    static constexpr int PlaceholderLevelCount = 2;

    // Call before corvane::CorvaneCore::Initialize.
    static void BindLaunchInitializers();
    // Framework and game managers back to a fresh process.
    static void ResetStaticState();

    // Clean managers, the build list, the framework bootstrap, then the boot scene (which
    // loads the saved level on its first frame).
    static void Launch(engine::App& app, std::vector<engine::SceneDefinition> buildList);
    // Scene 0 boots; levels 1 … PlaceholderLevelCount are plain scenes until level files
    // exist.
    static std::vector<engine::SceneDefinition> PlaceholderBuildList();
};

}  // namespace velmora
