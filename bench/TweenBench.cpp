// The tween system under load:
//  * 10 000 live float tweens advanced for 1 000 frames: time and heap allocations per
//    frame (should be 0: running tweens allocate nothing).
//  * Churn: every frame a fresh scale, punch, local move and popup sequence replace the
//    ones before, as racers do while they land and score: allocations per frame once the
//    first frame has run (should be 0: ended tweens hand their storage to the next).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr int kFrames = 1000;

void BM_Tween10kFloatsFor1000Frames(benchmark::State& state) {
    engine::App app;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Endless, so every tween stays live for the whole run.
        engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                          0.5f + 0.0001f * static_cast<float>(i))
            .SetEase(i % 2 ? engine::Ease::InOutQuad : engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    app.Tick(app.FrameStep());  // start values are read on the first frame
    std::uint64_t allocs = 0;
    std::int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto before = bench::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
            app.Tick(app.FrameStep());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += bench::AllocationCount() - before;
        frames += kFrames;
        benchmark::DoNotOptimize(values.data());
    }
    if (engine::Tween::ActiveCount() != static_cast<std::size_t>(kTweens))
        state.SkipWithError("tweens ended early");
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["ns_per_tween"] = seconds * 1e9 / static_cast<double>(frames) / kTweens;
}

constexpr int kChurnNodes = 12;

void BM_TweenChurn(benchmark::State& state) {
    engine::App app;
    struct Racer {
        engine::Node* node = nullptr;
        engine::TweenHandle scale, punch, move, popup;
        int landed = 0;
    };
    std::vector<Racer> racers(kChurnNodes);
    for (Racer& r : racers)
        r.node = engine::CreateNode("Racer");
    const auto frame = [&](int f) {
        for (int i = 0; i < kChurnNodes; ++i) {
            Racer& r = racers[static_cast<std::size_t>(i)];
            if ((f + i) % 3 != 0)
                continue;
            r.scale.Kill();
            r.scale = engine::Tween::DoScale(*r.node, 1.2f, 0.3f)
                          .SetEase(engine::Ease::OutBack)
                          .OnComplete([&r] { ++r.landed; });
            r.punch.Kill();
            r.punch = engine::Tween::DoPunchScale(*r.node, glm::vec3(0.05f), 0.5f, 10, 1.0f);
            r.move.Kill();
            r.move = engine::Tween::DoLocalMoveY(*r.node, 0.2f, 0.25f)
                         .SetLoops(-1, engine::LoopType::Yoyo);
            r.popup.Kill();
            engine::Sequence s = engine::Tween::NewSequence();
            s.Append(engine::Tween::DoScale(*r.node, 1.0f, 0.4f))
                .Insert(0.2f, engine::Tween::DoScale(*r.node, 1.0f, 0.3f))
                .Insert(0.4f, engine::Tween::DoScale(*r.node, 0.0f, 0.3f));
            r.popup = s;
        }
        app.Tick(app.FrameStep());
    };
    frame(0);
    std::uint64_t allocs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto before = bench::AllocationCount();
        for (int f = 1; f <= kFrames; ++f)
            frame(f);
        allocs += bench::AllocationCount() - before;
        frames += kFrames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["live_tweens"] = static_cast<double>(engine::Tween::ActiveCount());
}

}  // namespace

BENCHMARK(BM_Tween10kFloatsFor1000Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMillisecond);
