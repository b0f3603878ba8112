// A real level race, frame by frame, as `velmora --headless --race --autoplay` runs it:
//  * RaceSteadyFrames/N: heap allocations and bytes per steady frame (after the first
//    simulated second: breaking obstacles, scoring and the finish included), µs per frame
//    and the speed-up over real time of the race's frames (the median of the races).
//  * RaceFloorRatio/N: the same race's frames against the floor, a copy of its physics
//    world in plain Bullet stepped as often with as many rays per step (PhysicsFloor);
//    game and floor run in turns and the median of the turns' ratios is reported.
//  * RaceScale: level 4 as shipped, its course four times as long, and its field of 16
//    racers, run in turns: µs per frame of each and its ratio to the shipped level. The
//    longer course is compared over the same stretch of racing (4 s to 28 s, everyone
//    running on both): over whole races its longer race would weigh the countdown and the
//    results, which cost less a frame, less than the shipped race does.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "engine/app/App.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFloor.h"
#include "engine/physics/PhysicsSystem.h"
#include "velmora/game/VelmoraMain.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMaxSeconds = 180.0;

// One race of a level from a fresh save; the app stays open for the caller to tick.
class Race {
  public:
    explicit Race(int level, const std::filesystem::path& assets = VELMORA_DEFAULT_ASSETS_DIR,
                  std::uint64_t seed = 1)
        : dir_(std::filesystem::temp_directory_path() /
               ("velmora_frame_bench_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        options_.headless = true;
        options_.level = level;
        options_.seed = seed;
        options_.race = true;
        options_.autoplay = true;
        options_.saveDir = dir_.string();
        engine::AppConfig config;
        config.headless = true;
        config.presentation = false;  // as the game's headless runs
        config.seed = options_.seed;
        config.saveDir = dir_;
        config.assetsDir = assets;
        app_ = std::make_unique<engine::App>(config);
        velmora::GameManagers::Launch(*app_,
                                      velmora::LevelScenes::BuildList(app_->Config().assetsDir));
        velmora::LevelRun::Begin(*app_, options_);
    }
    ~Race() {
        app_->NotifyQuit();
        velmora::LevelRun::End();
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    bool Running() const {
        return !app_->QuitRequested() && app_->SimulatedSeconds() + 1e-9 < kMaxSeconds;
    }
    void Frame() { app_->Tick(app_->FrameStep()); }
    void RunUntil(double seconds) {
        while (Running() && app_->SimulatedSeconds() < seconds)
            Frame();
    }
    engine::App& App() { return *app_; }

  private:
    std::filesystem::path dir_;
    velmora::LaunchOptions options_;
    std::unique_ptr<engine::App> app_;
};

int Levels() {
    return static_cast<int>(velmora::LevelScenes::BuildList(VELMORA_DEFAULT_ASSETS_DIR).size()) - 1;
}

void RaceSteadyFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double allocs = 0, bytes = 0, frames = 0, seconds = 0;
    std::vector<double> speeds;  // one a race: the median stands, a hiccup of the machine not
    for (auto _ : state) {
        Race race(level);
        race.RunUntil(1.0);
        const double simStart = race.App().SimulatedSeconds();
        const auto a0 = bench::AllocationCount();
        const auto b0 = bench::AllocatedBytes();
        const auto t0 = Clock::now();
        std::int64_t n = 0;
        bench::TraceAllocations(true);
        while (race.Running()) {
            race.Frame();
            ++n;
        }
        bench::TraceAllocations(false);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += wall;
        allocs += static_cast<double>(bench::AllocationCount() - a0);
        bytes += static_cast<double>(bench::AllocatedBytes() - b0);
        frames += static_cast<double>(n);
        speeds.push_back(wall > 0 ? (race.App().SimulatedSeconds() - simStart) / wall : 0.0);
    }
    std::sort(speeds.begin(), speeds.end());
    bench::PrintAllocationTrace();
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = allocs / std::max(frames, 1.0);
    state.counters["bytes_per_frame"] = bytes / std::max(frames, 1.0);
    state.counters["us_per_frame"] = 1e6 * seconds / std::max(frames, 1.0);
    state.counters["times_real_time"] = speeds.empty() ? 0.0 : speeds[speeds.size() / 2];
}

void RaceFloorRatio(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> ratios;
    double gameUs = 0, floorUs = 0, stepsUs = 0;
    struct {
        double rays = 0, awake = 0, pairs = 0, manifolds = 0, floorSpeed = 0;
    } load;
    int objects = 0;
    for (auto _ : state) {
        Race race(level);
        race.RunUntil(5.0);  // the field is running
        auto* physics = race.App().GetSystem<engine::PhysicsSystem>();
        engine::PhysicsFloor floor(*physics);
        engine::PhysicsFloor bare(*physics);  // the same world, stepped without rays
        objects = floor.Objects();
        // The rest of the race, counting its steps and rays.
        const std::int64_t f0 = race.App().Frames();
        const double s0 = race.App().SimulatedSeconds();
        const auto r0 = engine::Physics::RaycastCount();
        const auto t0 = Clock::now();
        while (race.Running())
            race.Frame();
        const double game = std::chrono::duration<double>(Clock::now() - t0).count();
        const double simulated = race.App().SimulatedSeconds() - s0;
        const float dt = engine::Time::FixedDeltaTime();
        const auto stepCount = static_cast<std::int64_t>(simulated / dt + 0.5);
        const double rays = static_cast<double>(engine::Physics::RaycastCount() - r0);
        // The floor: as many steps, as many rays (spread evenly over the steps).
        const auto t1 = Clock::now();
        double cast = 0.0;
        double awake = 0, pairs = 0, manifolds = 0;
        for (std::int64_t i = 0; i < stepCount; ++i) {
            const double due = rays * static_cast<double>(i + 1) / static_cast<double>(stepCount);
            const int now = static_cast<int>(due - cast);
            cast += now;
            floor.Step(dt, now);
            const engine::PhysicsFloor::Load load = floor.CurrentLoad();
            awake += load.awake;
            pairs += load.pairs;
            manifolds += load.manifolds;
        }
        const double floorSeconds = std::chrono::duration<double>(Clock::now() - t1).count();
        const auto t2 = Clock::now();
        for (std::int64_t i = 0; i < stepCount; ++i)
            bare.Step(dt, 0);
        const double stepSeconds = std::chrono::duration<double>(Clock::now() - t2).count();
        const double frames = static_cast<double>(race.App().Frames() - f0);
        stepsUs += 1e6 * stepSeconds / std::max(frames, 1.0);
        gameUs += 1e6 * game / std::max(frames, 1.0);
        floorUs += 1e6 * floorSeconds / std::max(frames, 1.0);
        ratios.push_back(floorSeconds > 0 ? game / floorSeconds : 0.0);
        const double perStep = 1.0 / std::max<double>(static_cast<double>(stepCount), 1.0);
        load.rays += rays * perStep;
        load.awake += awake * perStep;
        load.pairs += pairs * perStep;
        load.manifolds += manifolds * perStep;
        load.floorSpeed += floorSeconds > 0 ? simulated / floorSeconds : 0.0;
    }
    std::sort(ratios.begin(), ratios.end());
    const double n = static_cast<double>(state.iterations());
    state.counters["game_us_per_frame"] = gameUs / n;
    state.counters["floor_us_per_frame"] = floorUs / n;
    state.counters["floor_steps_only_us_per_frame"] = stepsUs / n;
    state.counters["ratio_to_floor"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    // The floor's own speed-up bounds the game's: no overhead at all would reach it.
    state.counters["floor_times_real_time"] = load.floorSpeed / n;
    state.counters["rays_per_step"] = load.rays / n;
    state.counters["awake_per_step"] = load.awake / n;
    state.counters["pairs_per_step"] = load.pairs / n;
    state.counters["manifolds_per_step"] = load.manifolds / n;
    state.counters["objects"] = objects;
}

// A copy of the assets whose build list is level 4, level 4 with its buildings four times
// over, and level 4 with a field of 16.
std::filesystem::path ScaledAssets() {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("velmora_scaled_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(VELMORA_DEFAULT_ASSETS_DIR, root, fs::copy_options::recursive);
    const fs::path levels = root / "levels";
    nlohmann::json level;
    std::ifstream(levels / "level4.json") >> level;
    nlohmann::json& platforms = level["platforms"];
    const nlohmann::json start = platforms.front(), finish = platforms.back();
    std::vector<nlohmann::json> buildings(platforms.begin() + 1, platforms.end() - 1);
    // The buildings repeat with the course's own gaps: the first comes 192 m further on.
    constexpr double kPeriod = 192.0;
    nlohmann::json longer = level;
    longer["platforms"] = nlohmann::json::array({start});
    for (int k = 0; k < 4; ++k)
        for (nlohmann::json b : buildings) {
            b["position"][2] = b["position"][2].get<double>() + kPeriod * k;
            longer["platforms"].push_back(b);
        }
    nlohmann::json end = finish;
    end["position"][2] = end["position"][2].get<double>() + kPeriod * 3;
    longer["platforms"].push_back(end);
    std::ofstream(levels / "level4x4.json") << longer.dump(1);

    nlohmann::json field = level;
    field["amountEnemies"] = 15;
    nlohmann::json spawns = nlohmann::json::array(), finishes = nlohmann::json::array();
    for (double z : {-2.0, -4.5, -7.0, -9.5})
        for (double x : {-6.0, -2.0, 2.0, 6.0})
            spawns.push_back({x, 0.0, z});
    for (double z : {15.0, 12.5})
        for (double x : {-7.5, -5.5, -3.5, -1.5, 1.5, 3.5, 5.5, 7.5})
            finishes.push_back({x, 0.0, z});
    field["platforms"].front()["spawnPoints"] = spawns;
    field["platforms"].back()["finishSpawnPoints"] = finishes;
    std::ofstream(levels / "level4field16.json") << field.dump(1);
    // Every bot wears a skin of its own: three more copies of one make room for fifteen.
    const fs::path skins = root / "Resources" / "SkinsData";
    nlohmann::json skin;
    std::ifstream(skins / "Camo Hood.json") >> skin;
    for (int id = 13; id < 16; ++id) {
        skin["skinId"] = id;
        std::ofstream(skins / ("Bench Copy " + std::to_string(id) + ".json")) << skin.dump(1);
    }
    std::ofstream(levels / "levels.json")
        << nlohmann::json{{"levels", {"level4.json", "level4x4.json", "level4field16.json"}}}.dump(
               1);
    return root;
}

void RaceScale(benchmark::State& state) {
    const std::filesystem::path assets = ScaledAssets();
    const char* names[] = {"shipped", "course_x4", "field_16"};
    // Several seeds a turn: one race's bots knock over more or fewer boxes than another's,
    // which is not what is measured here.
    constexpr std::uint64_t kSeeds = 4;
    constexpr double kRacingFrom = 4.0, kRacingTo = 28.0;
    std::vector<double> us[3], speed[3], racingUs[3];
    for (auto _ : state) {
        for (int v = 0; v < 3; ++v) {  // in turns, so load on the machine falls on all alike
            double wall = 0.0, simulated = 0.0, frames = 0.0, racingWall = 0.0, racingFrames = 0.0;
            for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
                Race race(v + 1, assets, seed);
                race.RunUntil(1.0);
                const double s0 = race.App().SimulatedSeconds();
                const std::int64_t f0 = race.App().Frames();
                const auto t0 = Clock::now();
                race.RunUntil(kRacingFrom);
                const std::int64_t f1 = race.App().Frames();
                const auto t1 = Clock::now();
                race.RunUntil(kRacingTo);
                racingWall += std::chrono::duration<double>(Clock::now() - t1).count();
                racingFrames += static_cast<double>(race.App().Frames() - f1);
                while (race.Running())
                    race.Frame();
                wall += std::chrono::duration<double>(Clock::now() - t0).count();
                simulated += race.App().SimulatedSeconds() - s0;
                frames += static_cast<double>(race.App().Frames() - f0);
            }
            us[v].push_back(1e6 * wall / std::max(frames, 1.0));
            speed[v].push_back(simulated / wall);
            racingUs[v].push_back(1e6 * racingWall / std::max(racingFrames, 1.0));
        }
    }
    auto median = [](std::vector<double>& x) {
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    double racing[3];
    for (int v = 0; v < 3; ++v) {
        state.counters[std::string(names[v]) + "_us_per_frame"] = median(us[v]);
        state.counters[std::string(names[v]) + "_times_real_time"] = median(speed[v]);
        racing[v] = median(racingUs[v]);
        state.counters[std::string(names[v]) + "_racing_us_per_frame"] = racing[v];
    }
    state.counters["course_x4_cost_ratio"] = racing[1] / racing[0];
    state.counters["course_x4_whole_race_cost_ratio"] = median(us[1]) / median(us[0]);
    state.counters["field_16_cost_ratio"] = median(us[2]) / median(us[0]);
    std::filesystem::remove_all(assets);
}

void AllLevels(benchmark::internal::Benchmark* b) {
    for (int level = 1; level <= Levels(); ++level)
        b->Arg(level);
}

}  // namespace

BENCHMARK(RaceSteadyFrames)->Apply(AllLevels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RaceScale)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RaceFloorRatio)->Apply(AllLevels)->Unit(benchmark::kMillisecond)->Iterations(5);
