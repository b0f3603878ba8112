// A whole headless race of each shipped level, the bots and the built-in player driving:
// reports simulated seconds per wall second (the headless speed-up over real time).
#include <filesystem>

#include <benchmark/benchmark.h>

#include "velmora/game/VelmoraMain.h"

namespace {

void LevelRace(benchmark::State& state) {
    velmora::LaunchOptions options;
    options.headless = true;
    options.level = static_cast<int>(state.range(0));
    options.seed = 1;
    options.race = true;
    options.autoplay = true;
    options.maxSeconds = 180.0;
    const auto dir = std::filesystem::temp_directory_path() / "velmora_race_bench";
    options.saveDir = dir.string();
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        nlohmann::json report;
        velmora::RunGame(options, &report);
        simulated += report["simulated_seconds"].get<double>();
        wall += report["wall_seconds"].get<double>();
    }
    std::filesystem::remove_all(dir);
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
}
BENCHMARK(LevelRace)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
