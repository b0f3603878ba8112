#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/course/PieceRecord.h"
#include "velmora/levels/AutoplayStyle.h"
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
    AutoplayStyle style = AutoplayStyle::Skilled;  // how the built-in player raced
    bool ran = false;                              // the race process ended cleanly with a report
    bool finished = false;                         // every bot's ball went through a hoop
    double seconds = 0.0;
    int deaths = 0;  // the whole field's, the player's racer's among them
    int botDeaths = 0;
    int playerDeaths = 0;
    int playerPlace = 0;
    bool playerFinished = false;
    int playerMultiplier = 0;
    float playerCoins = 0.0f;  // what the leaderboard pays for the player's finish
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
    static constexpr const char* kJumpsLand = "jumps over obstacles come down on a roof";
    // How far a racer's leap over an obstacle carries it from the obstacle's near side.
    static constexpr float kObstacleJumpLength = 10.5f;

    // Racers stand this far apart at least, and this far inside a roof's edge.
    static constexpr float kSpawnSpacing = 1.2f;
    static constexpr float kSpawnEdgeMargin = 0.5f;
    // The radius of a finish trampoline's landing ring.
    static constexpr float kLandingRadius = 1.3f;
    // The width of a hoop's scoring volume: neighbouring hoops closer than this share balls.
    static constexpr float kHoopWidth = 2.0f;
    // The least share of races on a level in which every bot finishes.
    static constexpr double kMinFinishRate = 0.95;
    // Limits on how each built-in player's style fares: the bots' falls on every level, and
    // from the level where skill starts to count on, holding must not pay like steering.
    static constexpr double kMaxFieldDeaths = 2.0;
    static constexpr double kMaxSkilledDeaths = 0.5;
    static constexpr double kMaxHoldTopRate = 0.2;
    static constexpr int kSkillFromLevel = 3;
    static constexpr double kMaxHoldFirstRate = 0.25;
    static constexpr double kMaxHoldCoinShare = 0.6;
    static constexpr double kMinSkilledFirstRate = 0.35;
    static constexpr double kMaxSkilledFirstRate = 0.8;
    static constexpr AutoplayStyle kStyles[] = {AutoplayStyle::Hold, AutoplayStyle::Skilled,
                                                AutoplayStyle::Careless};

    // A piece's solid ground as a box along its roof's axes, relative to the roof's centre;
    // false for pieces racers pass through.
    static bool PieceGround(const LevelPiece& piece, glm::vec2& lo, glm::vec2& hi);
    static PieceRole RoleOf(const LevelPiece& piece);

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

    // The entry of one level in the report, from its rule breaks and races; `top` is the
    // level's best finish multiplier.
    static nlohmann::json LevelEntry(int level, const std::string& file,
                                     const std::vector<LevelRuleBreak>& rules,
                                     const std::vector<CheckedRace>& races, int top = 0);
    // The limits an entry breaks, one line each; empty when it keeps them all.
    static std::vector<std::string> LimitsBroken(const nlohmann::json& entry);
    // Reads one race's run report.
    static CheckedRace ReadRace(const nlohmann::json& runReport, std::uint64_t seed,
                                AutoplayStyle style = AutoplayStyle::Skilled);
};

}  // namespace velmora
