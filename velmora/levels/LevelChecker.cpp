#include "velmora/levels/LevelChecker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "velmora/course/PieceRecord.h"
#include "velmora/levels/LevelBuildList.h"
#include "velmora/levels/LevelFile.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"

// The environment handed to posix_spawn, so the races inherit this process's variables.
extern char** environ;

namespace velmora {

namespace {

// Solid ground of a course piece around its centre, half extents along its own x and z,
// as its record gives it.
bool PieceFootprint(const LevelPiece& piece, glm::vec2& half) {
    if (!piece.record)
        return false;
    const auto footprint = piece.record->FootprintOf(piece);
    if (footprint)
        half = *footprint;
    return footprint.has_value();
}

// The piece's footprint as a box along the roof's axes (turned pieces take their bound).
bool PieceBox(const LevelPiece& piece, glm::vec2& lo, glm::vec2& hi) {
    glm::vec2 half;
    if (!PieceFootprint(piece, half))
        return false;
    // Projects both half extents on each roof axis, with absolute values so that the sign of the
    // turn does not matter. A trampoline of 4.2 by 1.7 turned by 90 degrees takes 1.7 by 4.2; at
    // 45 degrees it takes about 4.17 both ways, more than the piece really covers.
    const float a = glm::radians(piece.yaw);
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const glm::vec2 bound(half.x * c + half.y * s, half.x * s + half.y * c);
    // From here on the y of these 2D points is the roof's z.
    const glm::vec2 at(piece.position.x, piece.position.z);
    lo = at - bound;
    hi = at + bound;
    return true;
}

// The first piece whose footprint, grown by `margin`, holds the roof point (x, z).
const LevelPiece* PieceAt(const LevelPlatform& platform, glm::vec2 point, float margin) {
    // Goes through the pieces in stored order and counts a point exactly on the grown edge as
    // inside. The pointer returned refers into the platform's own list, so it lasts no longer than
    // that.
    for (const LevelPiece& piece : platform.pieces) {
        glm::vec2 lo, hi;
        if (!PieceBox(piece, lo, hi))
            continue;
        if (point.x >= lo.x - margin && point.x <= hi.x + margin && point.y >= lo.y - margin &&
            point.y <= hi.y + margin)
            return &piece;
    }
    return nullptr;
}

// Builds the field path shown in a break, for example "platforms[0].spawnPoints[2]".
std::string PlatformField(std::size_t i, const std::string& key) {
    return "platforms[" + std::to_string(i) + "]." + key;
}

// Tests the start roof's points for number, place and spacing, adding a break for each fault found
// instead of stopping at the first. Points are relative to the roof's centre.
void CheckSpawnPoints(const LevelData& level, std::vector<LevelRuleBreak>& out) {
    const LevelPlatform& start = level.Start();
    const auto add = [&](const std::string& key, const std::string& why) {
        out.push_back({LevelChecker::kSpawnPoints, PlatformField(0, key), why});
    };
    // One more than the bots, for the player: 5 bots need 6 points.
    const std::size_t needed = static_cast<std::size_t>(level.amountEnemies) + 1;
    if (start.spawnPoints.size() < needed)
        add("spawnPoints", fmt::format("holds {} points but the field of {} bots and the player "
                                       "needs {}",
                                       start.spawnPoints.size(), level.amountEnemies, needed));
    // The roof's size.y is its length along z, hence half.y is compared with p.z below. A roof 10
    // wide allows x from -4.5 to 4.5.
    const glm::vec2 half = start.size * 0.5f - LevelChecker::kSpawnEdgeMargin;
    for (std::size_t i = 0; i < start.spawnPoints.size(); ++i) {
        const glm::vec3& p = start.spawnPoints[i];
        const std::string key = "spawnPoints[" + std::to_string(i) + "]";
        // The chain reports one fault of place per point, the edge first; the spacing test after
        // it still runs, so a point can have two breaks.
        if (std::fabs(p.x) > half.x || std::fabs(p.z) > half.y)
            add(key, fmt::format("stands within {} of the start roof's edge; a racer there "
                                 "may drop off before the race",
                                 LevelChecker::kSpawnEdgeMargin));
        else if (p.y < 0.0f)
            add(key, fmt::format("lies below the start roof (y is {})", p.y));
        else if (const LevelPiece* piece = PieceAt(start, {p.x, p.z}, 0.35f))
            add(key, "stands inside the start roof's \"" + piece->prefab + "\"");
        // Looks back at earlier points only, so a pair too close is reported once, at the later
        // point, and never against itself. Height is ignored, and a distance of exactly 1.2
        // passes.
        for (std::size_t j = 0; j < i; ++j) {
            const glm::vec3& q = start.spawnPoints[j];
            const float d = glm::length(glm::vec2(p.x - q.x, p.z - q.z));
            if (d < LevelChecker::kSpawnSpacing) {
                add(key, fmt::format("is {:.2f} from spawnPoints[{}]; racers need {} apart", d, j,
                                     LevelChecker::kSpawnSpacing));
                // One near neighbour is enough; a cluster would otherwise give a break for each
                // pair in it.
                break;
            }
        }
    }
}

// Tests every platform's respawn point, the start and finish included, in the order height, edge,
// pieces. A platform gets one break at most, because each failed test moves on to the next
// platform.
void CheckRespawnPoints(const LevelData& level, std::vector<LevelRuleBreak>& out) {
    // Racers come back anywhere within the respawn spread of the point.
    constexpr float kSpread = 2.0f;
    constexpr float kRacerRadius = 0.35f;
    for (std::size_t i = 0; i < level.platforms.size(); ++i) {
        const LevelPlatform& p = level.platforms[i];
        const glm::vec3& r = p.respawnPoint;
        const auto add = [&](const std::string& why) {
            out.push_back({LevelChecker::kRespawnClear, PlatformField(i, "respawnPoint"), why});
        };
        if (r.y < LevelFile::kMinRespawnHeight) {
            add(fmt::format("lies {} above the roof; it must be at least {} above it", r.y,
                            LevelFile::kMinRespawnHeight));
            continue;
        }
        // Takes the whole spread off each side: a roof 10 wide allows x from -3 to 3. A roof under
        // 4 wide gives a negative half, so no point on it can pass.
        const glm::vec2 half = p.size * 0.5f - kSpread;
        if (std::fabs(r.x) > half.x || std::fabs(r.z) > half.y) {
            add(
                fmt::format("lies within {} of the roof's edge; racers brought back around it "
                            "could miss the roof",
                            kSpread));
            continue;
        }
        // The margin is 2.0 + 0.35 = 2.35, so a racer at the far end of the spread still has its
        // own radius clear of the piece.
        if (const LevelPiece* piece = PieceAt(p, {r.x, r.z}, kSpread + kRacerRadius))
            add(
                fmt::format("lies within {} of the roof's \"{}\" at [{}, {}]; racers brought "
                            "back there could land on or in it",
                            kSpread, piece->prefab, piece->position.x, piece->position.z));
    }
}

// Checks the finish roof in its own coordinates: the landing rings against the roof's edges, the
// standing bots against the rings, then the hoops against each other and against the ball's
// flight.
void CheckFinish(const LevelData& level, std::vector<LevelRuleBreak>& out) {
    const std::size_t last = level.platforms.size() - 1;
    const LevelPlatform& f = level.Finish();
    const int n = static_cast<int>(f.trampolines.size());
    // trampolineZ counts from the roof's low z edge, while the tests below count from its centre.
    // On a roof 40 long with trampolineZ 5 the row is at -20 + 5 = -15, and a landing distance of
    // 20 puts the landing at 5.
    const float rowZ = -f.size.y * 0.5f + f.trampolineZ;
    const float landingZ = rowZ + f.landingDistance;
    for (int i = 0; i < n; ++i) {
        // Same centring as the finish slots in BotDifficulty::SkillFor; the two must stay alike,
        // or the rule would test other spots than the ones the bots head for.
        const float x =
            (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * f.trampolineSpacing;
        // The whole ring has to fit, not just its centre. Three trampolines 3 apart reach 3 + 1.3
        // = 4.3 to each side, so the roof must be at least 8.6 wide.
        const bool on = std::fabs(x) + LevelChecker::kLandingRadius <= f.size.x * 0.5f &&
                        landingZ + LevelChecker::kLandingRadius <= f.size.y * 0.5f;
        if (!on)
            out.push_back({LevelChecker::kFinishTargets,
                           PlatformField(last, "trampolines[" + std::to_string(i) + "]"),
                           fmt::format("lands its racers at [{}, {}], off the finish roof "
                                       "(its ring reaches {} around that point)",
                                       x, landingZ, LevelChecker::kLandingRadius)});
    }
    // A finish spawn point gets one break at most, for the first ring it stands on; a point
    // exactly 1.3 from the landing passes.
    for (std::size_t i = 0; i < f.finishSpawnPoints.size(); ++i) {
        const glm::vec3& p = f.finishSpawnPoints[i];
        for (int k = 0; k < n; ++k) {
            const float x =
                (static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f) * f.trampolineSpacing;
            if (glm::length(glm::vec2(p.x - x, p.z - landingZ)) < LevelChecker::kLandingRadius) {
                out.push_back({LevelChecker::kFinishTargets,
                               PlatformField(last, "finishSpawnPoints[" + std::to_string(i) + "]"),
                               fmt::format("stands on the landing ring of trampolines[{}]; racers "
                                           "flying in would land on the bot standing there",
                                           k)});
                break;
            }
        }
    }

    if (f.trampolineSpacing < LevelChecker::kHoopWidth)
        out.push_back({LevelChecker::kHoopPerTrampoline, PlatformField(last, "trampolineSpacing"),
                       fmt::format("is {}; hoops closer than {} overlap, so a ball meant for one "
                                   "goes through its neighbour",
                                   f.trampolineSpacing, LevelChecker::kHoopWidth)});
    // The flight needs a downward pull to come down at all, so zero or upward gravity is replaced
    // by -9.81.
    const float gy = engine::Physics::Gravity().y < 0.0f ? engine::Physics::Gravity().y : -9.81f;
    for (int i = 0; i < n; ++i) {
        const float h = f.trampolines[static_cast<std::size_t>(i)].hoopHeight;
        // The distance must fall between the launch and the landing, with 0.05 to spare at both
        // ends. For a landing at 20, a hoop at 19.97 is refused and one at 19 passes this end.
        const float d = CoursePrefabs::HoopDistance(h, f.landingDistance, gy);
        // The hoop stands where the ball comes down through its height; at the landing
        // itself the ball is still above it, and the racer lands without scoring.
        if (d >= f.landingDistance - 0.05f || d <= CoursePrefabs::kLaunchZ + 0.05f)
            out.push_back(
                {LevelChecker::kHoopPerTrampoline,
                 PlatformField(last, "trampolines[" + std::to_string(i) + "].hoopHeight"),
                 fmt::format("is {}; the ball's flight does not come down through that height "
                             "before the landing, so this trampoline has no hoop to score in",
                             h)});
    }
}

// A racer leaps as it reaches an obstacle it jumps over, in the air already when it passes
// the roof's end: the leap must carry it onto the next roof, or the gap swallows it.
void CheckObstacleJumps(const LevelData& level, std::vector<LevelRuleBreak>& out) {
    for (std::size_t i = 0; i + 1 < level.platforms.size(); ++i) {
        const LevelPlatform& p = level.platforms[i];
        const float end = p.position.z + p.size.y * 0.5f;
        float next = -1.0f;
        for (const LevelPlatform& q : level.platforms) {
            const float begin = q.position.z - q.size.y * 0.5f;
            if (begin >= end - 0.01f && (next < 0.0f || begin < next))
                next = begin;
        }
        if (next < 0.0f || next - end <= 0.5f)
            continue;  // the finish, or roofs that touch
        for (std::size_t k = 0; k < p.pieces.size(); ++k) {
            const LevelPiece& piece = p.pieces[k];
            glm::vec2 lo, hi;
            if (!piece.record || !piece.record->jumpedOver || !PieceBox(piece, lo, hi))
                continue;
            const float takeOff = p.position.z + lo.y;
            const float down = takeOff + LevelChecker::kObstacleJumpLength;
            if (down > end && down < next + 0.5f)
                out.push_back(
                    {LevelChecker::kJumpsLand,
                     PlatformField(i, "pieces[" + std::to_string(k) + "].position"),
                     fmt::format("puts the \"{}\" {:.1f} before its roof's end with a gap of "
                                 "{:.1f} after it; racers leaping it come down in the gap at z "
                                 "{:.1f} (move it {:.1f} or more before the end, or close the "
                                 "gap)",
                                 piece.prefab, end - takeOff, next - end, down,
                                 LevelChecker::kObstacleJumpLength)});
        }
    }
}

struct Job {
    int level = 0;
    std::uint64_t seed = 0;
    AutoplayStyle style = AutoplayStyle::Skilled;
    std::filesystem::path report;
    std::filesystem::path saveDir;
    std::filesystem::path log;
    pid_t pid = -1;
    // The raw status from waitpid, to be read with the W macros. It stays -1 when the process
    // never started or was never collected.
    int status = -1;
};

pid_t SpawnRace(const LevelChecker::Options& o, const Job& job) {
    std::vector<std::string> args = {o.executable.string(),
                                     "--headless",
                                     "--race",
                                     "--autoplay-style",
                                     std::string(NameOf(job.style)),
                                     "--level",
                                     std::to_string(job.level),
                                     "--seed",
                                     std::to_string(job.seed),
                                     "--max-seconds",
                                     fmt::format("{}", o.maxSeconds),
                                     "--save-dir",
                                     job.saveDir.string(),
                                     "--report",
                                     job.report.string()};
    if (!o.assetsDir.empty()) {
        args.push_back("--assets");
        args.push_back(o.assetsDir.string());
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, job.log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// Runs every job, at most `jobs` at a time.
void RunJobs(const LevelChecker::Options& o, std::vector<Job>& jobs) {
    const unsigned hw = engine::platform::UsableProcessors();
    const std::size_t parallel =
        static_cast<std::size_t>(o.jobs > 0 ? o.jobs : static_cast<int>(hw));
    std::map<pid_t, Job*> running;
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < parallel) {
            Job& job = jobs[next++];
            job.pid = SpawnRace(o, job);
            if (job.pid > 0)
                running[job.pid] = &job;
        }
        if (running.empty())
            continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0)
            break;
        if (auto it = running.find(done); it != running.end()) {
            it->second->status = status;
            running.erase(it);
        }
    }
}

// Rounds to whole percents for the table, so 0.996 shows as 100%. The pass test in Run uses the
// unrounded share.
std::string Percent(double share) {
    return fmt::format("{:.0f}%", share * 100.0);
}

}  // namespace

bool LevelChecker::PieceGround(const LevelPiece& piece, glm::vec2& lo, glm::vec2& hi) {
    return PieceBox(piece, lo, hi);
}

PieceRole LevelChecker::RoleOf(const LevelPiece& piece) {
    return piece.record ? piece.record->role : PieceRole::Obstacle;
}

std::vector<LevelRuleBreak> LevelChecker::CheckRules(const LevelData& level) {
    return CheckRules(level, SkinsManager::CatalogueSize());
}

std::vector<LevelRuleBreak> LevelChecker::CheckRules(const LevelData& level, int skinCount) {
    std::vector<LevelRuleBreak> out;
    if (level.platforms.size() < 2)
        return out;  // the loader refuses such a file before any rule is asked
    CheckSpawnPoints(level, out);
    CheckRespawnPoints(level, out);
    CheckFinish(level, out);
    CheckObstacleJumps(level, out);
    if (level.amountEnemies > skinCount - 1)
        out.push_back({kSkinsForBots, "amountEnemies",
                       fmt::format("is {}, but the skin catalogue of {} skins dresses at most {} "
                                   "bots in skins of their own beside the player's",
                                   level.amountEnemies, skinCount, std::max(skinCount - 1, 0))});
    return out;
}

// Reports just the first break in rule order, so further breaks come to light once that one is
// gone.
void LevelChecker::Require(const LevelData& level, int skinCount) {
    const auto broken = CheckRules(level, skinCount);
    if (!broken.empty())
        throw engine::DataError(level.file, broken.front().field,
                                broken.front().message + " (rule: " + broken.front().rule + ")");
}

CheckedRace LevelChecker::ReadRace(const nlohmann::json& run, std::uint64_t seed,
                                   AutoplayStyle style) {
    CheckedRace race;
    race.seed = seed;
    race.style = style;
    if (!run.contains("levels") || !run["levels"].is_array() || run["levels"].empty())
        return race;
    const auto& level = run["levels"][0];
    race.ran = true;
    race.seconds = run.value("simulated_seconds", 0.0);
    race.playerPlace = level.value("player_place", 0);
    bool anyBot = false;
    race.finished = true;
    float points = 0.0f;
    for (const auto& r : level.value("racers", nlohmann::json::array())) {
        const int deaths = r.value("deaths", 0);
        const int m = r.value("multiplier", 0);
        race.deaths += deaths;
        if (r.value("player", false)) {
            race.playerDeaths = deaths;
            race.playerFinished = r.value("finished", false);
            race.playerMultiplier = race.playerFinished ? m : 0;
            points = r.value("points", 0.0f);
        } else {
            anyBot = true;
            race.botDeaths += deaths;
            race.finished = race.finished && r.value("finished", false);
            if (m > 0)
                race.botMultipliers.push_back(m);
        }
        if (m > 0)
            race.multipliers.push_back(m);
    }
    race.finished = race.finished && anyBot;
    if (race.playerFinished)
        race.playerCoins =
            LeaderboardController::GetWinCoins(race.playerPlace, race.playerMultiplier, points);
    return race;
}

nlohmann::json LevelChecker::LevelEntry(int level, const std::string& file,
                                        const std::vector<LevelRuleBreak>& rules,
                                        const std::vector<CheckedRace>& races, int top) {
    nlohmann::json broken = nlohmann::json::array();
    for (const auto& b : rules)
        broken.push_back({{"rule", b.rule}, {"field", b.field}, {"message", b.message}});
    int finished = 0, deaths = 0, botDeaths = 0;
    std::vector<double> seconds;
    nlohmann::json places = nlohmann::json::array();
    std::map<int, int> taken, botTaken;
    for (const auto& r : races) {
        finished += r.finished;
        deaths += r.deaths;
        botDeaths += r.botDeaths;
        if (r.ran)
            seconds.push_back(r.seconds);
        // The places and multipliers of the default player, as the table always showed.
        if (r.style != AutoplayStyle::Skilled)
            continue;
        places.push_back(r.playerPlace);
        for (int m : r.multipliers)
            ++taken[m];
        for (int m : r.botMultipliers)
            ++botTaken[m];
    }
    std::sort(seconds.begin(), seconds.end());
    double median = 0.0;
    if (!seconds.empty()) {
        const std::size_t mid = seconds.size() / 2;
        median = seconds.size() % 2 ? seconds[mid] : 0.5 * (seconds[mid - 1] + seconds[mid]);
    }
    const auto counts = [](const std::map<int, int>& m) {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [k, v] : m)
            j[std::to_string(k)] = v;
        return j;
    };
    const auto share = [](double part, std::size_t whole) {
        return whole == 0 ? 0.0 : part / static_cast<double>(whole);
    };
    nlohmann::json styles = nlohmann::json::object();
    for (AutoplayStyle style : kStyles) {
        std::size_t n = 0;
        int first = 0, died = 0, topTaken = 0;
        double coins = 0.0;
        for (const auto& r : races) {
            if (r.style != style)
                continue;
            ++n;
            first += r.playerFinished && r.playerPlace == 1;
            died += r.playerDeaths;
            topTaken += top > 0 && r.playerMultiplier == top;
            coins += r.playerCoins;
        }
        if (n > 0)
            styles[std::string(NameOf(style))] = {{"races", n},
                                                  {"first_rate", share(first, n)},
                                                  {"mean_coins", share(coins, n)},
                                                  {"deaths_per_race", share(died, n)},
                                                  {"top_multiplier_rate", share(topTaken, n)}};
    }
    return {{"level", level},
            {"file", file},
            {"rules", broken},
            {"races", races.size()},
            {"finish_rate", share(finished, races.size())},
            {"field_deaths_per_race", share(botDeaths, races.size())},
            {"race_seconds_median", median},
            {"race_seconds_max", seconds.empty() ? 0.0 : seconds.back()},
            {"deaths_per_race", share(deaths, races.size())},
            {"top_multiplier", top},
            {"styles", styles},
            {"player_places", places},
            {"multipliers", counts(taken)},
            {"bot_multipliers", counts(botTaken)}};
}

std::vector<std::string> LevelChecker::LimitsBroken(const nlohmann::json& e) {
    std::vector<std::string> out;
    const int level = e.value("level", 0);
    const auto value = [&](const char* style, const char* key) -> std::optional<double> {
        if (!e.contains("styles") || !e["styles"].contains(style))
            return std::nullopt;
        return e["styles"][style].value(key, 0.0);
    };
    const auto limit = [&](bool ok, const std::string& what) {
        if (!ok)
            out.push_back(what);
    };
    if (e.value("races", 0) > 0) {
        const double finish = e.value("finish_rate", 0.0);
        limit(finish >= kMinFinishRate, fmt::format("bots finish {:.0f}% of races, under {:.0f}%",
                                                    finish * 100.0, kMinFinishRate * 100.0));
        const double field = e.value("field_deaths_per_race", 0.0);
        limit(field <= kMaxFieldDeaths,
              fmt::format("the bots fall {:.2f} times a race, over {}", field, kMaxFieldDeaths));
    }
    if (auto d = value("skilled", "deaths_per_race"))
        limit(*d <= kMaxSkilledDeaths,
              fmt::format("a skilled player falls {:.2f} times a race, over {}", *d,
                          kMaxSkilledDeaths));
    if (auto t = value("hold", "top_multiplier_rate"))
        limit(*t <= kMaxHoldTopRate,
              fmt::format("holding takes the top multiplier in {:.0f}% of races, over {:.0f}%",
                          *t * 100.0, kMaxHoldTopRate * 100.0));
    if (level < kSkillFromLevel)
        return out;
    if (auto f = value("hold", "first_rate"))
        limit(*f <= kMaxHoldFirstRate, fmt::format("holding wins {:.0f}% of races, over {:.0f}%",
                                                   *f * 100.0, kMaxHoldFirstRate * 100.0));
    const auto skilledCoins = value("skilled", "mean_coins");
    if (auto h = value("hold", "mean_coins"); h && skilledCoins)
        limit(*h <= kMaxHoldCoinShare * *skilledCoins,
              fmt::format("holding earns {:.1f} coins a race, over {:.0f}% of a skilled "
                          "player's {:.1f}",
                          *h, kMaxHoldCoinShare * 100.0, *skilledCoins));
    if (auto f = value("skilled", "first_rate"))
        limit(*f >= kMinSkilledFirstRate && *f <= kMaxSkilledFirstRate,
              fmt::format("a skilled player wins {:.0f}% of races, outside {:.0f}-{:.0f}%",
                          *f * 100.0, kMinSkilledFirstRate * 100.0, kMaxSkilledFirstRate * 100.0));
    if (auto c = value("careless", "mean_coins"); c && skilledCoins)
        limit(*c < *skilledCoins,
              fmt::format("a careless player earns {:.1f} coins a race, not below a skilled "
                          "player's {:.1f}",
                          *c, *skilledCoins));
    return out;
}

int LevelChecker::Run(const Options& o, std::ostream& out, nlohmann::json& report) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::filesystem::path assets =
        o.assetsDir.empty() ? engine::Resources::DefaultAssetsDir() : o.assetsDir;
    engine::Resources::SetAssetsRoot(assets);
    const auto files = LevelBuildList::Load(assets / "levels");

    std::vector<std::vector<LevelRuleBreak>> rules(files.size());
    std::vector<bool> loaded(files.size(), false);
    std::vector<int> tops(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            const LevelData level = LevelFile::Load(files[i]);
            rules[i] = CheckRules(level);
            for (const auto& t : level.Finish().trampolines)
                tops[i] = std::max(tops[i], t.winMultiplier);
            loaded[i] = true;
        } catch (const engine::DataError& e) {
            rules[i].push_back({kLoads, e.Field(), e.what()});
        }
    }

    // A refused level stops the whole game at start, so nothing can race.
    bool allLoad = true;
    for (std::size_t i = 0; i < files.size(); ++i)
        allLoad = allLoad && loaded[i] && rules[i].empty();
    const auto work =
        std::filesystem::temp_directory_path() / ("velmora-check-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::vector<Job> jobs;
    if (allLoad)
        for (std::size_t i = 0; i < files.size(); ++i)
            for (AutoplayStyle style : kStyles)
                for (int r = 0; r < o.races; ++r) {
                    Job job;
                    job.level = static_cast<int>(i) + 1;
                    job.seed = static_cast<std::uint64_t>(r) + 1;
                    job.style = style;
                    const std::string name =
                        fmt::format("l{}-s{}-{}", job.level, job.seed, NameOf(style));
                    job.report = work / (name + ".json");
                    job.saveDir = work / name;
                    job.log = work / (name + ".log");
                    jobs.push_back(job);
                }
    RunJobs(o, jobs);

    std::vector<std::vector<CheckedRace>> races(files.size());
    std::vector<std::string> failures;
    for (const Job& job : jobs) {
        CheckedRace race;
        race.seed = job.seed;
        race.style = job.style;
        const bool exited = job.status >= 0 && WIFEXITED(job.status);
        if (exited && WEXITSTATUS(job.status) == 0) {
            try {
                race = ReadRace(engine::Resources::ReadJsonFile(job.report), job.seed, job.style);
            } catch (const engine::DataError&) {
            }
        }
        if (!race.ran || !race.finished) {
            std::ifstream log(job.log);
            std::string first;
            std::getline(log, first);
            failures.push_back(fmt::format(
                "level {} seed {} ({}): {}{}", job.level, job.seed, NameOf(job.style),
                !race.ran ? (exited ? fmt::format("the race exited {}", WEXITSTATUS(job.status))
                                    : std::string("the race did not end normally"))
                          : std::string("not every bot finished"),
                first.empty() ? "" : " (" + first + ")"));
        }
        races[static_cast<std::size_t>(job.level - 1)].push_back(race);
    }
    std::filesystem::remove_all(work);

    int status = 0;
    nlohmann::json levels = nlohmann::json::array();
    out << fmt::format("{:<5} {:<14} {:<6} {:>6} {:>6} {:>6}  {:<19} {:<25} {:<12} {}\n", "level",
                       "file", "rules", "bots", "race s", "falls", "hold 1st coins top",
                       "skilled 1st coins fall top", "careless 1st", "coins");
    std::vector<std::string> broken;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file = files[i].filename().string();
        nlohmann::json entry =
            LevelEntry(static_cast<int>(i) + 1, file, rules[i], races[i], tops[i]);
        const auto limits = LimitsBroken(entry);
        for (const auto& l : limits)
            broken.push_back(fmt::format("{}: {}", file, l));
        if (!rules[i].empty() || !limits.empty() || races[i].empty())
            status = 1;
        const auto style = [&](const char* name, const char* key) {
            const auto& st = entry["styles"];
            return st.contains(name) ? st[name].value(key, 0.0) : 0.0;
        };
        const bool raced = !races[i].empty();
        out << fmt::format(
            "{:<5} {:<14} {:<6} {:>6} {:>6.1f} {:>6.2f}  {:>4} {:>7.1f} {:>5}  {:>7} {:>7.1f} "
            "{:>4.2f} "
            "{:>4}  {:>8} {:>7.1f}{}\n",
            i + 1, file, rules[i].empty() ? "ok" : fmt::format("{} bad", rules[i].size()),
            raced ? Percent(entry["finish_rate"].get<double>()) : "-",
            entry["race_seconds_median"].get<double>(),
            entry["field_deaths_per_race"].get<double>(), Percent(style("hold", "first_rate")),
            style("hold", "mean_coins"), Percent(style("hold", "top_multiplier_rate")),
            Percent(style("skilled", "first_rate")), style("skilled", "mean_coins"),
            style("skilled", "deaths_per_race"), Percent(style("skilled", "top_multiplier_rate")),
            Percent(style("careless", "first_rate")), style("careless", "mean_coins"),
            limits.empty() ? "" : "  LIMITS");
        levels.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        for (const auto& b : rules[i])
            out << fmt::format("{}: rule \"{}\" broken: {}: {}\n", files[i].filename().string(),
                               b.rule, b.field, b.message);
    if (!allLoad)
        out << "no races run: the game does not start while a level breaks a rule\n";
    for (const auto& b : broken)
        out << "limit broken: " << b << "\n";
    for (const auto& f : failures)
        out << "race failed: " << f << "\n";
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    out << fmt::format("{} levels, {} races of each player style each, {:.1f} s\n", files.size(),
                       o.races, wall.count());

    report = {{"races_per_level", o.races},
              {"ok", status == 0},
              {"wall_seconds", wall.count()},
              {"levels", levels}};
    return status;
}

}  // namespace velmora
