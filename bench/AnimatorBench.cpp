// The animator's cost per racer per frame with the racer's controller: parameter writes
// by hash as the racer code does them, transitions, blending and posing seven parts.
// Reports heap allocations per steady frame (should be 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "velmora/units/animation/RacerClips.h"
#include "velmora/units/animation/RacerParts.h"

namespace {

void BM_AnimatorRacers(benchmark::State& state) {
    const int racers = static_cast<int>(state.range(0));
    engine::App app;
    velmora::RacerClips::Register();
    const auto controller = engine::AnimatorController::Load(velmora::RacerParts::kController);
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < racers; ++i) {
        engine::Node* root = engine::CreateNode("Racer");
        engine::Node* pivot = root->CreateChild(std::string(velmora::RacerParts::kPivot));
        pivot->SetLocalPosition({0.0f, 1.0f, 0.0f});
        for (std::size_t p = 1; p < velmora::RacerParts::Count; ++p)
            pivot->CreateChild(std::string(velmora::RacerParts::kNames[p]));
        auto* a = root->AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    // Hashed once here, so the measured loop passes integers rather than strings.
    const int speed = engine::Animator::StringToHash("Horizontal Speed");
    const int grounded = engine::Animator::StringToHash("IsGrounded");
    const int jump = engine::Animator::StringToHash("Jump");
    for (auto* a : animators)
        a->SetTrigger(engine::Animator::StringToHash("PrepareForRunning"));
    // Warm-up: first-frame work and the start of the running transition stay out of the allocation
    // count taken below.
    for (int f = 0; f < 5; ++f)
        app.Tick(app.FrameStep());

    const auto before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            auto* a = animators[i];
            // Adding i puts the racers out of phase, so their transitions spread over the frames.
            // Speed climbs from 0.5 to about 0.99 over 60 frames, then drops back.
            a->SetFloat(speed, 0.5f + 0.5f * static_cast<float>((frames + i) % 60) / 60.0f);
            // In each 90-frame cycle a racer is off the ground for phases 0 to 30 and grounded for
            // 31 to 89; the jump trigger fires once, at phase 30.
            a->SetBool(grounded, (frames + i) % 90 > 30);
            if ((frames + i) % 90 == 30)
                a->SetTrigger(jump);
        }
        app.Tick(app.FrameStep());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // An inverted rate with racer-frames counted in billionths, which comes out in nanoseconds:
    // 1000 frames of 12 racers in 0.012 s give 1000.
    state.counters["ns_per_racer"] =
        benchmark::Counter(static_cast<double>(frames) * racers / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Two field sizes, to show whether the cost per racer holds as the number grows.
BENCHMARK(BM_AnimatorRacers)->Arg(12)->Arg(100);
