/*
 * Writes the level's keys in one helper that LevelFinishEvent also calls, so both events describe
 * a level alike; the integers are widened to 64 bits on the way.
 */
#include "velmora/analytics/LevelStartEvent.h"

namespace velmora {

void LevelStartEvent::AddLevelParameters(corvane::AnalyticsParameters& p) const {
    p.emplace_back("level_number", std::int64_t{LevelNumber});
    p.emplace_back("level_name", LevelName);
    p.emplace_back("level_count", std::int64_t{LevelCount});
    p.emplace_back("level_diff", LevelDiff);
    p.emplace_back("level_random", LevelRandom);
    p.emplace_back("level_type", LevelType);
}

void LevelStartEvent::AppendEventParameters(corvane::AnalyticsParameters& p) const {
    AddLevelParameters(p);
}

}  // namespace velmora
