/*
 * Holds the four values the video-ads events share and writes them out as parameters, leaving the
 * event name to the derived classes.
 */
#pragma once

#include <string>
#include <utility>

#include "corvane/systems/analytics/AnalyticsEvent.h"

namespace corvane {

// One advertising step, reported to AppMetrica.
class VideoAdsEvent : public AnalyticsEvent, public IAppMetricaEvent {
  public:
    VideoAdsEvent(std::string adType, std::string placement, std::string result, bool connection)
        : AdType(std::move(adType)),
          Placement(std::move(placement)),
          Result(std::move(result)),
          Connection(connection) {}

    // The strings are copied into `out`, so the list stays valid after the event is gone. The
    // order here is the order in which the parameters are reported and logged.
    void AppendEventParameters(AnalyticsParameters& out) const override {
        out.emplace_back("ad_type", AdType);
        out.emplace_back("placement", Placement);
        out.emplace_back("result", Result);
        out.emplace_back("connection", Connection);
    }

    std::string AdType;
    std::string Placement;
    std::string Result;
    bool Connection = false;  // the device had some network reachability when sent
};

}  // namespace corvane
