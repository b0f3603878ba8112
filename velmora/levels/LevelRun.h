#pragma once

#include <cstddef>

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
    // What is kept of each finished level: its number only (enough to check a replay),
    // or its whole report, for a run that writes one.
    enum class Records { LevelNumbers, FullReports };

    // After the launch, before the first frame. A --level outside the build list stops
    // with one clear message.
    static void Begin(engine::App& app, const LaunchOptions& options,
                      Records records = Records::LevelNumbers);
    // The "levels" list of the report; with level numbers only, each entry holds "level".
    static nlohmann::json Levels();
    // Bytes held for the finished levels, for benches.
    static std::size_t KeptBytes();
    // The "purchases" list of the report: each skin bought, its price and the stage.
    static nlohmann::json Purchases();
    // The current level's latest timeline step, or "" when none is watched.
    static const char* CurrentStep();
    static void End();
};

}  // namespace velmora
