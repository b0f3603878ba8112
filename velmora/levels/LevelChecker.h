#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/levels/LevelData.h"

namespace velmora {

// One broken rule of a level: which rule, the file's field that breaks it, and why.
struct LevelRuleBreak {
    std::string rule;
    std::string field;
    std::string message;
};

// What one headless race of a level gave.
struct CheckedRace {
    std::uint64_t seed = 0;
    bool ran = false;       // the race process ended cleanly with a report
    bool finished = false;  // every racer's ball went through a hoop
    double seconds = 0.0;
    int deaths = 0;
    int playerPlace = 0;
    std::vector<int> botMultipliers;
    std::vector<int> multipliers;  // every racer's
};

// The level checker: the rules every shipped level keeps, and `--check-levels`, which
// races every level of the build list several times in parallel headless processes.
class LevelChecker {
  public:
    static constexpr const char* kSpawnPoints = "spawn points for the field";
    static constexpr const char* kRespawnClear = "respawn points clear above their platforms";
    static constexpr const char* kFinishTargets = "finish targets on the finish roof";
    static constexpr const char* kHoopPerTrampoline = "a hoop per finish trampoline";
    static constexpr const char* kSkinsForBots = "bots no more than the skins allow";
    static constexpr const char* kLoads = "the file loads";

    // Racers stand this far apart at least, and this far inside a roof's edge.
    static constexpr float kSpawnSpacing = 1.2f;
    static constexpr float kSpawnEdgeMargin = 0.5f;
    // The radius of a finish trampoline's landing ring.
    static constexpr float kLandingRadius = 1.3f;
    // The width of a hoop's scoring volume: neighbouring hoops closer than this share balls.
    static constexpr float kHoopWidth = 2.0f;
    // The least share of races on a level in which the whole field finishes.
    static constexpr double kMinFinishRate = 0.95;

    // Every rule the level breaks, in rule order; empty when it keeps them all.
    // Bots wear distinct skins, none the player's: the catalogue of the assets bounds them.
    static std::vector<LevelRuleBreak> CheckRules(const LevelData& level);
    static std::vector<LevelRuleBreak> CheckRules(const LevelData& level, int skinCount);
    // Throws engine::DataError naming the file, the field and the rule of the first break.
    static void Require(const LevelData& level, int skinCount);

    struct Options {
        std::filesystem::path executable;  // the velmora binary to race with
        std::filesystem::path assetsDir;
        int races = 20;
        int jobs = 0;  // parallel races; 0: one per processor
        double maxSeconds = 180.0;
    };
    // Loads, checks and races every level; prints the table to `out` and fills `report`.
    // Returns 1 when a rule breaks or a level's finish rate is below the least, else 0.
    static int Run(const Options& options, std::ostream& out, nlohmann::json& report);

    // The entry of one level in the report, from its rule breaks and races.
    static nlohmann::json LevelEntry(int level, const std::string& file,
                                     const std::vector<LevelRuleBreak>& rules,
                                     const std::vector<CheckedRace>& races);
    // Reads one race's run report.
    static CheckedRace ReadRace(const nlohmann::json& runReport, std::uint64_t seed);
};

}  // namespace velmora
