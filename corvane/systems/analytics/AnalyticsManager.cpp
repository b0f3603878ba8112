/*
 * Keeps one listener list per marker interface and passes an event to the lists whose marker a
 * dynamic_cast finds on it. The lists exist from the first use of S(), so a sender can subscribe
 * before Initialize, which only reads the debug switch. With that switch on, the event is also
 * logged, after the senders have been invoked.
 */
#include "corvane/systems/analytics/AnalyticsManager.h"

#include <fmt/format.h>

#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace corvane {

std::string AnalyticsValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

AnalyticsManager::State& AnalyticsManager::S() {
    static State state;
    return state;
}

void AnalyticsManager::Reset() {
    // Drops the subscribers along with the settings, so senders must subscribe again afterwards.
    S() = State{};
}

void AnalyticsManager::Initialize() {
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::AnalyticsSettings);
    S().settings.debugMode = reader.Bool("debugMode");
}

void AnalyticsManager::SendEvent(const AnalyticsEvent& eventData) {
    auto& s = S();
    // Markers in declaration order; an event reaches one marker's senders once.
    if (dynamic_cast<const IAppMetricaEvent*>(&eventData))
        s.subscribers[0].Invoke(eventData);
    // Separate tests rather than an else chain, so an event class with several markers reaches
    // each matching list. The fixed indices must agree with MarkerIndex in the header.
    if (dynamic_cast<const IAppsFlyerEvent*>(&eventData))
        s.subscribers[1].Invoke(eventData);
    if (dynamic_cast<const IFacebookEvent*>(&eventData))
        s.subscribers[2].Invoke(eventData);
    if (dynamic_cast<const ITenjinEvent*>(&eventData))
        s.subscribers[3].Invoke(eventData);
    if (s.settings.debugMode)
        engine::Log::Info("{}", DebugText(eventData));
}

std::string AnalyticsManager::DebugText(const AnalyticsEvent& eventData) {
    std::string text = "Analytics Event Name: " + eventData.GetEventName() + "\nParameters:\n";
    for (const auto& [key, value] : eventData.GetEventParameters())
        text += fmt::format("[{0}]: {1}", key, AnalyticsValueText(value)) + "\n";
    return text;
}

}  // namespace corvane
