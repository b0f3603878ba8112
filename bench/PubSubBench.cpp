// Publish on the event bus with 1, 10 and 100 listeners. Reports heap allocations per
// publish, which must stay 0 for small value payloads; and the same for a notification
// whose listeners hold connections.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Event.h"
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

template <bool Payload, bool Connected = false>
void BM_Publish(benchmark::State& state) {
    engine::App app;
    corvane::CorvaneCore::ResetStaticState();
    const auto listeners = static_cast<int>(state.range(0));
    std::vector<Sink> sinks(static_cast<std::size_t>(listeners));
    std::vector<engine::Connection> connections;
    for (auto& s : sinks) {
        if constexpr (Connected) {
            if constexpr (Payload)
                connections.push_back(corvane::PubSubManager::Connect<velmora::RespawnUnitEvent>(
                    &s, &Sink::OnRespawn));
            else
                connections.push_back(corvane::PubSubManager::Connect<velmora::TimerCountDoneEvent>(
                    &s, &Sink::OnTimer));
        } else if constexpr (Payload)
            corvane::PubSubManager::RegisterListener<velmora::RespawnUnitEvent>(&s,
                                                                                &Sink::OnRespawn);
        else
            corvane::PubSubManager::RegisterListener<velmora::TimerCountDoneEvent>(&s,
                                                                                   &Sink::OnTimer);
    }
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
    state.counters["allocs_per_publish"] =
        static_cast<double>(allocs) / static_cast<double>(publishes ? publishes : 1);
    std::int64_t total = 0;
    for (const auto& s : sinks)
        total += s.total;
    benchmark::DoNotOptimize(total);
    corvane::CorvaneCore::ResetStaticState();
}

// A class-level notification with connected listeners, as the game's are held.
void BM_EventInvokeConnected(benchmark::State& state) {
    engine::Event<int> e;
    const auto listeners = static_cast<std::size_t>(state.range(0));
    std::vector<Sink> sinks(listeners);
    std::vector<engine::Connection> connections;
    for (auto& s : sinks)
        connections.push_back(e.Connect(engine::ListenerLife{}, [&s](int v) { s.total += v; }));
    const auto before = bench::AllocationCount();
    std::int64_t invokes = 0;
    for (auto _ : state) {
        e.Invoke(1);
        ++invokes;
    }
    state.counters["allocs_per_invoke"] = static_cast<double>(bench::AllocationCount() - before) /
                                          static_cast<double>(invokes ? invokes : 1);
    benchmark::DoNotOptimize(sinks.front().total);
}

}  // namespace

BENCHMARK(BM_EventInvokeConnected)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_TEMPLATE(BM_Publish, true)->Name("BM_PublishPayload")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_TEMPLATE(BM_Publish, false)->Name("BM_PublishParameterless")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_TEMPLATE(BM_Publish, true, true)->Name("BM_PublishPayloadConnected")->Arg(1)->Arg(100);
BENCHMARK_TEMPLATE(BM_Publish, false, true)
    ->Name("BM_PublishParameterlessConnected")
    ->Arg(1)
    ->Arg(100);
