// Loading the same level again and again leaves as many listeners, nodes and components
// alive as the first reload did: what a level subscribes ends with it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "engine/app/App.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/SceneManager.h"
#include "velmora/game/LaunchOptions.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/managers/LoadLevelManager.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(LevelReloadListeners, ReloadingALevelComesBackToTheSameLiveCounts) {
    const fs::path dir =
        fs::temp_directory_path() / ("velmora_reload_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::AppConfig config;
    config.headless = true;
    config.presentation = false;
    config.seed = 5;
    config.saveDir = dir;
    LaunchOptions options;
    options.headless = true;
    {
        engine::App app(config);
        GameManagers::Launch(app, LevelScenes::BuildList(app.Config().assetsDir));
        LevelRun::Begin(app, options);
        int loads = 0;
        engine::Connection counting = app.Scenes().sceneLoaded.Connect(
            engine::ListenerLife{}, [&loads](engine::Scene&) { ++loads; });
        // Each load, then its menu, which waits for a tap that never comes.
        const auto settle = [&] {
            const int before = loads;
            for (int i = 0; i < 600; ++i)
                app.Tick(app.FrameStep());
            EXPECT_GT(loads, before);
            EXPECT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Menu);
        };
        const auto reload = [&] {
            LoadLevelManager::SetCurrentLevelIndex(LoadLevelManager::CurrentLevelIndex());
            LoadLevelManager::LoadNextLevel(false);
            settle();
        };
        LoadLevelManager::LoadNextLevel(false);
        settle();
        reload();
        const engine::LiveCounts first = engine::LiveCounts::Now();
        EXPECT_GT(first.TotalListeners(), 0u);
        EXPECT_GT(first.listeners.at("bus"), 0u);
        for (int i = 0; i < 3; ++i)
            reload();
        const engine::LiveCounts last = engine::LiveCounts::Now();
        EXPECT_EQ(last.listeners, first.listeners);
        EXPECT_EQ(last.nodes, first.nodes);
        EXPECT_EQ(last.components, first.components);
        counting.Disconnect();
        LevelRun::End();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
