// Two hundred levels of the whole loop on one save folder, played by the built-in player:
// no level may get stuck, and what is alive when a level's menu opens after the 200th
// level must be what was alive when the same level scene's menu first opened after the
// warm-up (listeners on every class-level notification and on the bus, nodes). Printed as
// counters; the benchmark fails when they differ.
//
// The warm-up is the 2nd level and the first interstitial: the ad SDK builds its
// interstitial view (15 nodes in the persistent scene) when it first displays an ad and
// keeps it hidden for the next ones, so a baseline taken before that differs from every
// later one without anything leaking.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "corvane/sdk/MediationSdk.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "engine/app/App.h"
#include "engine/core/LiveCounts.h"
#include "velmora/game/LaunchOptions.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/managers/StartGameStateManager.h"

namespace {

int g_continues = 0;
void CountContinue() {
    ++g_continues;
}

void BM_LevelLoopSoak(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("velmora_soak_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::AppConfig config;
        config.headless = true;
        config.presentation = false;  // as the game's headless runs
        config.seed = 5;
        config.saveDir = dir;
        velmora::LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        {
            engine::App app(config);
            velmora::GameManagers::Launch(app,
                                          velmora::LevelScenes::BuildList(app.Config().assetsDir));
            velmora::LevelRun::Begin(app, options);
            g_continues = 0;
            engine::Connection counting =
                velmora::StartGameStateManager::StartFadeIn().Connect(&CountContinue);
            engine::LiveCounts early, late;
            std::map<int, engine::LiveCounts> firstSeen;
            int sampledAt = -1;
            int lastContinues = 0;
            double lastProgress = 0.0;
            bool stuck = false;
            // Sampled as each level's menu opens once warmed up, and the one after the
            // last continue.
            while (!stuck) {
                app.Tick(app.FrameStep());
                if (g_continues != lastContinues) {
                    lastContinues = g_continues;
                    lastProgress = app.SimulatedSeconds();
                }
                // A level takes well under ten minutes of game time.
                stuck = app.SimulatedSeconds() - lastProgress > 600.0;
                if (corvane::GameStateManager::CurrentState() != corvane::GameState::Menu ||
                    sampledAt == g_continues)
                    continue;
                sampledAt = g_continues;
                // Levels differ in size: compare a level with itself.
                const int level = app.Scenes().ActiveScene().BuildIndex();
                const bool warm =
                    g_continues >= 2 && corvane::MediationSdk::InterstitialView() != nullptr;
                if (warm && !firstSeen.count(level))
                    firstSeen[level] = engine::LiveCounts::Now();
                if (g_continues >= levels && firstSeen.empty())
                    break;  // no interstitial in the whole run: nothing to compare with
                if (g_continues >= levels && firstSeen.count(level)) {
                    early = firstSeen[level];
                    late = engine::LiveCounts::Now();
                    break;
                }
            }
            counting.Disconnect();
            velmora::LevelRun::End();
            state.counters["levels"] = g_continues;
            state.counters["stuck"] = stuck ? 1 : 0;
            state.counters["listeners_warm"] = static_cast<double>(early.TotalListeners());
            state.counters["listeners_after_last"] = static_cast<double>(late.TotalListeners());
            state.counters["nodes_warm"] = static_cast<double>(early.nodes);
            state.counters["nodes_after_last"] = static_cast<double>(late.nodes);
            state.counters["components_warm"] = static_cast<double>(early.components);
            state.counters["components_after_last"] = static_cast<double>(late.components);
            if (stuck || g_continues < levels)
                state.SkipWithError("a level got stuck");
            else if (firstSeen.empty())
                state.SkipWithError("no interstitial showed, so the run never warmed up");
            else if (early.listeners != late.listeners || early.nodes != late.nodes) {
                for (const auto& [name, count] : late.listeners)
                    if (early.listeners[name] != count)
                        std::fprintf(stderr, "%s: %zu after the warm-up, %zu after level %d\n",
                                     name.c_str(), early.listeners[name], count, levels);
                std::fprintf(stderr, "nodes: %zu after the warm-up, %zu after level %d\n",
                             early.nodes, late.nodes, levels);
                state.SkipWithError("live listeners or nodes grew over the levels");
            }
        }
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(BM_LevelLoopSoak)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
