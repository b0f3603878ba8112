// The cost of the app frame itself: an empty scene, a scene of components that all
// update, and one of components whose routines keep waiting. Reports ns per component
// and heap allocations per steady frame (should be 0).
#include <chrono>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"

namespace {

class Spinner : public engine::Component {
  public:
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { angle *= 0.999f; }
    float angle = 0.0f;
};

// Waits on every kind of routine wait, over and over, as the game's routines do.
class Waiter : public engine::Component {
  public:
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            co_await engine::Seconds(0.05);
            co_await engine::RealSeconds(0.05);
            co_await engine::Until([this] { return ++polls % 3 == 0; });
        }
    }
    int polls = 0;
};

template <class C>
void RunFrames(benchmark::State& state, int components) {
    engine::App app;
    for (int i = 0; i < components; ++i) {
        engine::Node* n = engine::CreateNode("spinner");
        n->AddComponent<C>();
    }
    app.Tick(app.FrameStep());  // Start runs here; later frames are steady
    app.Tick(app.FrameStep());
    const auto before = bench::AllocationCount();
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        app.Tick(app.FrameStep());
        ++frames;
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const auto allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    if (components > 0) {
        state.counters["ns_per_component"] = ns / (static_cast<double>(frames) * components);
    }
}

void BM_FrameEmptyScene(benchmark::State& state) {
    RunFrames<Spinner>(state, 0);
}
void BM_Frame10kComponents(benchmark::State& state) {
    RunFrames<Spinner>(state, 10000);
}
void BM_Frame1kRunningRoutines(benchmark::State& state) {
    RunFrames<Waiter>(state, 1000);
}

}  // namespace

BENCHMARK(BM_FrameEmptyScene);
BENCHMARK(BM_Frame10kComponents);
BENCHMARK(BM_Frame1kRunningRoutines);
