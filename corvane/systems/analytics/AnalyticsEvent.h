#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;
// Parameters keep the order they were added in.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// Base of every analytics event. The services an event is meant for are the marker
// interfaces its class carries.
class AnalyticsEvent {
  public:
    virtual ~AnalyticsEvent() = default;
    virtual std::string GetEventName() const = 0;
    // Adds the parameters, in order, to `out`, which a sender may keep from event to event.
    virtual void AppendEventParameters(AnalyticsParameters& out) const = 0;
    // Built fresh at each call.
    AnalyticsParameters GetEventParameters() const {
        AnalyticsParameters p;
        AppendEventParameters(p);
        return p;
    }
};

// Routing markers.
class IAppMetricaEvent {
  public:
    virtual ~IAppMetricaEvent() = default;
};
class IAppsFlyerEvent {
  public:
    virtual ~IAppsFlyerEvent() = default;
};
class IFacebookEvent {
  public:
    virtual ~IFacebookEvent() = default;
};
class ITenjinEvent {
  public:
    virtual ~ITenjinEvent() = default;
};

// "12", "0.5", "true", "text".
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace corvane
