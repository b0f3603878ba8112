// Memory a long run keeps per level played, by what it keeps of finished levels: only their
// numbers (a run without --report), or their whole reports as compact text (--report).
// "kept_bytes_per_level" counts what the run holds for them; "tree_bytes_per_level" is what
// the same reports take as JSON trees, as every finished level was once kept; the heap in
// use is also sampled as a level's menu opens after the 10th level and again, for the same
// level scene, after the last.
#include <malloc.h>

#include <filesystem>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "engine/app/App.h"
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

double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

void BM_LevelRecordsMemory(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const auto records = state.range(1) ? velmora::LevelRun::Records::FullReports
                                        : velmora::LevelRun::Records::LevelNumbers;
    constexpr int kWarm = 10;
    for (auto _ : state) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("velmora_records_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::AppConfig config;
        config.headless = true;
        config.presentation = false;
        config.seed = 5;
        config.saveDir = dir;
        velmora::LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        {
            engine::App app(config);
            velmora::GameManagers::Launch(app,
                                          velmora::LevelScenes::BuildList(app.Config().assetsDir));
            velmora::LevelRun::Begin(app, options, records);
            g_continues = 0;
            velmora::StartGameStateManager::StartFadeIn().Add(&CountContinue);
            std::map<int, double> firstSeen;
            double early = 0.0;
            double late = 0.0;
            int sampledAt = -1;
            // A level takes well under ten minutes of game time.
            while (app.SimulatedSeconds() < 600.0 * (levels + 2)) {
                app.Tick(app.FrameStep());
                if (corvane::GameStateManager::CurrentState() != corvane::GameState::Menu ||
                    sampledAt == g_continues)
                    continue;
                sampledAt = g_continues;
                // Levels differ in size: compare a level with itself.
                const int level = app.Scenes().ActiveScene().BuildIndex();
                if (g_continues >= kWarm && !firstSeen.count(level))
                    firstSeen[level] = HeapInUse();
                if (g_continues >= levels && firstSeen.count(level)) {
                    early = firstSeen[level];
                    late = HeapInUse();
                    break;
                }
            }
            const double before = HeapInUse();
            const nlohmann::json tree = velmora::LevelRun::Levels();
            const double treeBytes = HeapInUse() - before;
            velmora::StartGameStateManager::StartFadeIn().Remove(&CountContinue);
            state.counters["levels"] = g_continues;
            state.counters["heap_bytes_per_level"] = (late - early) / (g_continues - kWarm);
            state.counters["kept_bytes_per_level"] =
                static_cast<double>(velmora::LevelRun::KeptBytes()) / g_continues;
            state.counters["tree_bytes_per_level"] =
                treeBytes / static_cast<double>(tree.size() ? tree.size() : 1);
            velmora::LevelRun::End();
            if (g_continues < levels)
                state.SkipWithError("a level got stuck");
        }
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(BM_LevelRecordsMemory)
    ->ArgNames({"levels", "full_reports"})
    ->Args({110, 0})
    ->Args({110, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
