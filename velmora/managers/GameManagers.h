#pragma once

namespace velmora {

// The game's part of the framework launch: binds the initialisers of the game's static
// managers into the launch registry and resets their state.
class GameManagers {
  public:
    // Call before corvane::CorvaneCore::Initialize.
    static void BindLaunchInitializers();
    // Framework and game managers back to a fresh process.
    static void ResetStaticState();
};

}  // namespace velmora
