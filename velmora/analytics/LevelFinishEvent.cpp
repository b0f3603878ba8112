/*
 * Appends the shared level keys through AddLevelParameters, then the run's outcome, with its
 * integers widened to 64 bits.
 */
#include "velmora/analytics/LevelFinishEvent.h"

namespace velmora {

void LevelFinishEvent::AppendEventParameters(corvane::AnalyticsParameters& p) const {
    AddLevelParameters(p);
    p.emplace_back("result", Result);
    p.emplace_back("time", std::int64_t{Time});
    p.emplace_back("progress", std::int64_t{Progress});
    p.emplace_back("continue", std::int64_t{Continue});
}

}  // namespace velmora
