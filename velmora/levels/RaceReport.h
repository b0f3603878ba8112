#pragma once

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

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

    bool AllFinished() const;
    int Deaths(const UnitController* unit) const;
    nlohmann::json ToJson() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnRespawnUnit(RespawnUnitEvent data);

    std::map<const UnitController*, int> deaths;
    bool finishedNoted = false;
};

}  // namespace velmora
