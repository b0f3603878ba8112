#pragma once

#include <nlohmann/json.hpp>

#include "velmora/game/LaunchOptions.h"

namespace engine {
class App;
}

namespace velmora {

// The command line's say over a run: --level picks the level scene, --race starts its
// race without menus and ends the run once every racer has scored, --autoplay lets the
// built-in player drive, --report collects each played level's standings.
class LevelRun {
  public:
    // After the launch, before the first frame. A --level outside the build list stops
    // with one clear message.
    static void Begin(engine::App& app, const LaunchOptions& options);
    // The "levels" list of the report.
    static nlohmann::json Levels();
    // The "purchases" list of the report: each skin bought, its price and the stage.
    static nlohmann::json Purchases();
    // The current level's latest timeline step, or "" when none is watched.
    static const char* CurrentStep();
    static void End();
};

}  // namespace velmora
