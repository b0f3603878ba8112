// Headless start-up inside the program: from nothing to the end of the first frame of a
// level race (app, managers, the level scene built), as `velmora --headless --race
// --level N` does it. The first iteration runs cold; all are reported by their mean.
#include <chrono>
#include <filesystem>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"

namespace {

void BM_HeadlessFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora_startup_bench_" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const auto t0 = std::chrono::steady_clock::now();
        engine::AppConfig config;
        config.headless = true;
        config.presentation = false;  // as the game's headless runs
        config.seed = 1;
        config.saveDir = dir;
        engine::App app(config);
        velmora::LaunchOptions options;
        options.headless = true;
        options.level = static_cast<int>(state.range(0));
        options.race = true;
        velmora::GameManagers::Launch(app, velmora::LevelScenes::BuildList(app.Config().assetsDir));
        velmora::LevelRun::Begin(app, options);
        app.Tick(app.FrameStep());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        app.NotifyQuit();
        velmora::LevelRun::End();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_HeadlessFirstFrame)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
