#pragma once

#include <cstdint>
#include <string>

#include "velmora/analytics/LevelStartEvent.h"

namespace velmora {

// "level_finish": the stage-complete panel opened. Carries the start event's six keys,
// then the run's outcome.
class LevelFinishEvent : public LevelStartEvent {
  public:
    std::string Result;
    std::int32_t Time = 0;
    std::int32_t Progress = 0;
    std::int32_t Continue = 0;

    std::string GetEventName() const override { return "level_finish"; }
    void AppendEventParameters(corvane::AnalyticsParameters& out) const override;
};

}  // namespace velmora
