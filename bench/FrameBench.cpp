// The cost of the app frame itself: an empty scene, and a scene of components that all
// update. Reports ns per component and heap allocations per steady frame (should be 0).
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
    for (auto _ : state) {
        app.Tick(app.FrameStep());
        ++frames;
    }
    const auto allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    if (components > 0) {
        // Seconds per (component-update / 1e9) reads as nanoseconds per component.
        state.counters["ns_per_component"] =
            benchmark::Counter(static_cast<double>(frames) * components / 1e9,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

void BM_FrameEmptyScene(benchmark::State& state) { RunFrames(state, 0); }
void BM_Frame10kComponents(benchmark::State& state) { RunFrames(state, 10000); }

}  // namespace

BENCHMARK(BM_FrameEmptyScene);
BENCHMARK(BM_Frame10kComponents);
