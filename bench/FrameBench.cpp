// The cost of the app frame itself: an empty scene, and a scene of components that all
// update. Reports ns per component and heap allocations per steady frame (should be 0).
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

void RunFrames(benchmark::State& state, int components) {
    engine::App app;
    for (int i = 0; i < components; ++i) {
        engine::Node* n = engine::CreateNode("spinner");
        n->AddComponent<Spinner>();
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
    RunFrames(state, 0);
}
void BM_Frame10kComponents(benchmark::State& state) {
    RunFrames(state, 10000);
}

}  // namespace

BENCHMARK(BM_FrameEmptyScene);
BENCHMARK(BM_Frame10kComponents);
