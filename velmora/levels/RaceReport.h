#pragma once

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace velmora {

class UnitController;
struct RespawnUnitEvent;

// Watches one race for the command line: notices when every racer's ball has scored
// (and ends a headless --race run then) and writes the race's part of the run report
// from the scene's race model.
class RaceReport : public engine::Component {
  public:
    int buildIndex = 0;
    bool quitWhenFinished = false;

    bool AllFinished() const;
    nlohmann::json ToJson() const;

    void Update() override;

  private:
    bool finishedNoted = false;
};

}  // namespace velmora
