/*
 * Turns a marker type into an index at compile time and uses it to pick the listener list a
 * subscriber joins. SendEvent uses the same indices, so a sender receives an event only if its
 * class derives from the marker subscribed with. Subscriptions and settings share one State, which
 * Reset replaces as a whole.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "corvane/systems/analytics/AnalyticsEvent.h"
#include "corvane/systems/analytics/AnalyticsSettings.h"
#include "engine/core/Event.h"

namespace corvane {

using AnalyticsEventDelegate = engine::Event<const AnalyticsEvent&>;

// Hands each analytics event to the senders of every marker its class carries.
class AnalyticsManager {
  public:
    static void Initialize();
    static void Reset();

    // Marker is one of IAppMetricaEvent, IAppsFlyerEvent, IFacebookEvent, ITenjinEvent.
    template <class Marker>
    static void Subscribe(void (*subscriber)(const AnalyticsEvent&)) {
        Subscribers(MarkerIndex<Marker>()).Add(subscriber);
    }
    // Takes a std::function, so the listener may carry captured state; the overload above accepts
    // only what converts to a plain function pointer.
    template <class Marker>
    static void Subscribe(engine::ListenerId id, std::function<void(const AnalyticsEvent&)> f) {
        Subscribers(MarkerIndex<Marker>()).Add(id, std::move(f));
    }

    static void SendEvent(const AnalyticsEvent& eventData);

    // The debug log line of one event.
    static std::string DebugText(const AnalyticsEvent& eventData);

    static const AnalyticsSettings& Settings() { return S().settings; }
    static void SetSettings(AnalyticsSettings settings) { S().settings = settings; }

  private:
    // Sizes the list array, so it must cover the indices MarkerIndex returns, here 0 to 3.
    static constexpr int kMarkers = 4;
    template <class Marker>
    static constexpr int MarkerIndex() {
        if constexpr (std::is_same_v<Marker, IAppMetricaEvent>)
            return 0;
        else if constexpr (std::is_same_v<Marker, IAppsFlyerEvent>)
            return 1;
        else if constexpr (std::is_same_v<Marker, IFacebookEvent>)
            return 2;
        else {
            // The condition depends on Marker, so the build stops only when a type outside the
            // four is used.
            static_assert(std::is_same_v<Marker, ITenjinEvent>, "not an analytics marker");
            return 3;
        }
    }
    struct State {
        AnalyticsSettings settings;
        AnalyticsEventDelegate subscribers[kMarkers];
    };
    static State& S();
    static AnalyticsEventDelegate& Subscribers(int marker) { return S().subscribers[marker]; }
};

}  // namespace corvane
