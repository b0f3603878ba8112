// One frame of six racers' own logic (sensors and their ray casts, drive, steering,
// input and brain, death check, animator parameters, standings), measured apart from
// the physics step: the world keeps stepping through a warm-up so the racers are really
// running, then automatic simulation is switched off for the timed frames. A second
// benchmark times the same frames with the physics step, for comparison.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/names/UnitsNamesManager.h"
#include "velmora/prefabs/RaceHudPrefab.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/utilities/Tags.h"

namespace {

void Floor(float zStart, float zEnd) {
    engine::Node* n = engine::CreateNode("Floor");
    n->SetPosition(glm::vec3(0.0f, -1.0f, (zStart + zEnd) * 0.5f));
    n->SetTag(velmora::Tags::Ground);
    n->SetLayer(engine::Layers::NameToLayer("Ground"));
    n->AddComponent<engine::BoxCollider>(glm::vec3(12.0f, 2.0f, zEnd - zStart));
}

void RunRacers(benchmark::State& state, bool withPhysics) {
    engine::App app;
    velmora::UIDistanceTraveledController::ResetData();
    corvane::InputManager::Reset();
    corvane::InputManager::Initialize();
    velmora::RacerPrefabs::Register();
    velmora::RaceHudPrefab::Register();
    engine::CreateNode("Managers")->AddComponent<velmora::UnitsNamesManager>();
    // A long course with gaps every 40 units, so racers jump and land as they go.
    for (int i = 0; i < 40; ++i)
        Floor(40.0f * i - 5.0f, 40.0f * i + 30.0f);
    velmora::UIDistanceTraveledController::FinishPlatformPosition = glm::vec3(0.0f, 0.0f, 1600.0f);
    engine::Prefabs::Instantiate(velmora::RaceHudPrefab::kName);
    std::vector<engine::Node*> racers;
    racers.push_back(
        engine::Prefabs::Instantiate(velmora::RacerPrefabs::kPlayer, nullptr, glm::vec3(0.0f)));
    auto* player = racers.front()->GetComponent<velmora::PlayerController>();
    for (int i = 0; i < 5; ++i)
        racers.push_back(engine::Prefabs::Instantiate(
            velmora::RacerPrefabs::kEnemy, nullptr,
            glm::vec3(-4.0f + 2.0f * static_cast<float>(i), 0.0f, -2.0f)));
    for (int i = 0; i < 20; ++i)
        app.Tick(app.FrameStep());
    corvane::PubSubManager::Publish(velmora::TimerCountDoneEvent{});
    app.Tick(app.FrameStep());
    player->ForwardMovement()->StartMoveForward();
    for (int i = 0; i < 120; ++i)
        app.Tick(app.FrameStep());

    engine::Physics::SetAutoSimulation(withPhysics);
    const auto before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        app.Tick(app.FrameStep());
        // Every simulated minute the field is put back near the start (untimed), so the
        // racers never run out of course.
        if (++frames % 3600 == 0) {
            state.PauseTiming();
            for (engine::Node* r : racers) {
                glm::vec3 p = r->Position();
                r->SetPosition(glm::vec3(p.x, p.y, std::fmod(p.z, 400.0f)));
            }
            state.ResumeTiming();
        }
    }
    engine::Physics::SetAutoSimulation(true);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["racers"] = 6;
}

void BM_SixRacersFrameLogic(benchmark::State& state) {
    RunRacers(state, false);
}
void BM_SixRacersFrameWithPhysics(benchmark::State& state) {
    RunRacers(state, true);
}

void BM_StandingsSortSixRacers(benchmark::State& state) {
    engine::App app;
    velmora::UIDistanceTraveledController::ResetData();
    velmora::RacerPrefabs::Register();
    engine::CreateNode("Managers")->AddComponent<velmora::UnitsNamesManager>();
    for (int i = 0; i < 6; ++i)
        engine::Prefabs::Instantiate(velmora::RacerPrefabs::kEnemy, nullptr,
                                     glm::vec3(0.0f, 0.0f, 3.0f * static_cast<float>(i)));
    app.Tick(app.FrameStep());
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::UIDistanceTraveledController::SortUnits());
    }
}

}  // namespace

BENCHMARK(BM_SixRacersFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixRacersFrameWithPhysics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandingsSortSixRacers);
