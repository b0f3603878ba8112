/*
 * Launches the game over placeholder scenes, sets the debug console's level variable and checks
 * that the active scene follows it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/debug/DebugConsoleDefaults.h"
#include "corvane/systems/debug/DebugOverlay.h"
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "velmora/managers/GameManagers.h"

namespace velmora {
namespace {

// The game's launch wires the console's "Level" variable to the level loader and creates
// the debugging overlays.
TEST(DebugLevelJumpTest, TheLevelVariableLoadsThatLevel) {
    const auto dir = std::filesystem::temp_directory_path() / "velmora-level-jump";
    // Clearing the directory first keeps a save left by an interrupted run from changing which
    // level boots.
    std::filesystem::remove_all(dir);
    {
        // The inner block ends the app's life before the directory it saves into is deleted.
        engine::AppConfig config;
        config.saveDir = dir;
        engine::App app(config);
        GameManagers::Launch(app, GameManagers::PlaceholderBuildList());
        for (int i = 0; i < 3; ++i)
            app.Tick(app.FrameStep());
        EXPECT_EQ(corvane::DebugOverlay::All().size(), 2u);
        ASSERT_EQ(app.Scenes().ActiveScene().BuildIndex(), 1);

        // Setting the variable only makes the request; the scene is checked after two more frames,
        // which give the load time to land. Level 2 differs from the active level 1, so an ignored
        // request would show.
        corvane::DebugConsole::SetVariable(corvane::DebugConsoleDefaults::LevelVariable, 2);
        for (int i = 0; i < 2; ++i)
            app.Tick(app.FrameStep());
        EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), 2);
        GameManagers::ResetStaticState();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmora
