#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace velmora {

// Starts the level's race without menus (--race): once the opening fade is over, the
// start press's events, then the end of the 3-2-1 countdown 2.7 s later.
class RaceStarter : public engine::Component {
  public:
    static constexpr double kCountdownSeconds = 2.7;

    bool CountdownDone() const { return countdownDone; }
    double RaceStartTime() const { return raceStartTime; }

    void Start() override { StartRoutine(Run()); }

  private:
    engine::Routine Run();

    bool countdownDone = false;
    double raceStartTime = 0.0;
};

}  // namespace velmora
