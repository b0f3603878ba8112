/*
 * Declares the level start event, whose public fields are filled in first and turned into named
 * parameters on request. AddLevelParameters is protected so that a derived event can reuse those
 * keys before its own.
 */
#pragma once

#include <cstdint>
#include <string>

#include "corvane/systems/analytics/AnalyticsEvent.h"

namespace velmora {

// "level_start": the player pressed start.
class LevelStartEvent : public corvane::AnalyticsEvent, public corvane::IAppMetricaEvent {
  public:
    std::int32_t LevelNumber = 0;
    std::string LevelName;
    std::int32_t LevelCount = 0;
    std::string LevelDiff;
    bool LevelRandom = false;
    std::string LevelType;

    std::string GetEventName() const override { return "level_start"; }
    void AppendEventParameters(corvane::AnalyticsParameters& out) const override;

  protected:
    void AddLevelParameters(corvane::AnalyticsParameters& p) const;
};

}  // namespace velmora
