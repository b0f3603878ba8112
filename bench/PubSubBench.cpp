// Publish on the event bus with 1, 10 and 100 listeners. Reports heap allocations per
// publish, which must stay 0 for small value payloads.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"

namespace {

// Times one publish of an event to N registered sinks and averages the heap allocations made while
// the loop runs. Each sink adds to its own total, and the totals are summed afterwards so that the
// handlers' work has a visible result. The static state is reset before listeners register and
// again after the last publish.
struct Sink {
    std::int64_t total = 0;
    void OnRespawn(velmora::RespawnUnitEvent e) { total += e.PlatformIndex; }
    void OnTimer() { ++total; }
};

template <bool Payload>
void BM_Publish(benchmark::State& state) {
    engine::App app;
    corvane::CorvaneCore::ResetStaticState();
    const auto listeners = static_cast<int>(state.range(0));
    // Sized once up front: listeners register with the address of their element, so growing the
    // vector later would leave those pointers dangling.
    std::vector<Sink> sinks(static_cast<std::size_t>(listeners));
    for (auto& s : sinks) {
        if constexpr (Payload)
            corvane::PubSubManager::RegisterListener<velmora::RespawnUnitEvent>(&s,
                                                                                &Sink::OnRespawn);
        else
            corvane::PubSubManager::RegisterListener<velmora::TimerCountDoneEvent>(&s,
                                                                                   &Sink::OnTimer);
    }
    // Read after registration, so allocations made while subscribing are not charged to
    // publishing.
    const auto before = bench::AllocationCount();
    std::int64_t publishes = 0;
    for (auto _ : state) {
        if constexpr (Payload)
            corvane::PubSubManager::Publish(velmora::RespawnUnitEvent{nullptr, 3});
        else
            corvane::PubSubManager::Publish(velmora::TimerCountDoneEvent{});
        ++publishes;
    }
    const auto allocs = bench::AllocationCount() - before;
    // Floating division keeps rare allocations visible: 1 in 1000 publishes gives 0.001, not 0.
    state.counters["allocs_per_publish"] =
        static_cast<double>(allocs) / static_cast<double>(publishes ? publishes : 1);
    std::int64_t total = 0;
    for (const auto& s : sinks)
        total += s.total;
    benchmark::DoNotOptimize(total);
    corvane::CorvaneCore::ResetStaticState();
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Publish, true)->Name("BM_PublishPayload")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_TEMPLATE(BM_Publish, false)->Name("BM_PublishParameterless")->Arg(1)->Arg(10)->Arg(100);
