#pragma once

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace velmora {

class UnitController;
struct RespawnUnitEvent;

// Watches one race: counts each racer's deaths, notices when every racer's ball has
// scored, and writes the race's part of the run report.
class RaceReport : public engine::Component {
  public:
    int buildIndex = 0;
    int expectedRacers = 6;
    bool quitWhenFinished = false;
    // In a window there is no results screen yet: the next level follows after a pause.
    bool continueWhenFinished = false;
    static constexpr double kContinueDelaySeconds = 3.0;

    bool AllFinished() const;
    int Deaths(const UnitController* unit) const;
    nlohmann::json ToJson() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnRespawnUnit(RespawnUnitEvent data);
    engine::Routine ContinueToNextLevel();

    std::map<const UnitController*, int> deaths;
    bool finishedNoted = false;
};

}  // namespace velmora
