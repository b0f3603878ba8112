/*
 * Tests the level rules, mostly by taking one valid level built in memory and spoiling it in a
 * single place. CheckRules is asked directly for its list of breaks, while LevelScenes::BuildList
 * reads levels from a temp folder and must throw a DataError for the first bad one. Run and
 * LevelEntry are judged by the report they produce. The assets root is shared by the whole
 * process, so tests that rely on the shipped skins or levels set it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "velmora/levels/LevelBuildList.h"
#include "velmora/levels/LevelChecker.h"
#include "velmora/levels/LevelFile.h"
#include "velmora/levels/LevelScenes.h"

namespace velmora {
namespace {

// A level that keeps every rule: six racers on a start roof, one building, a finish row
// of three trampolines.
nlohmann::json Good() {
    // Parsed anew on each call, so one case's edits never reach the next. The cases address
    // platforms by index: 0 is the start, 1 the building, 2 the finish. Positions are roof
    // centres, so along z the roofs span -10 to 10, 12 to 40 and 44 to 80. Five enemies and the
    // player need the six spawn points.
    return nlohmann::json::parse(R"({
      "name": "Rules", "startGameState": "Menu", "fadePrefab": "AlphaFade", "amountEnemies": 5,
      "camera": {"fieldOfView": 60, "xFollowSpeed": 5, "yFollowSpeed": 3, "zFollowSpeed": 8},
      "platforms": [
        {"prefab": "Start Platform", "position": [0, 0, 0], "size": [16, 20], "respawnPoint": [0, 1, 2],
         "spawnPoints": [[0, 0, -3], [-3, 0, -3], [3, 0, -3], [-6, 0, -3], [6, 0, -3], [0, 0, -6]],
         "pieces": [{"prefab": "Box Stack", "position": [4, 0, 6], "xLength": 2, "yLength": 1}]},
        {"prefab": "Building Platform", "position": [0, 0, 26], "size": [14, 28], "respawnPoint": [0, 1, -10],
         "pieces": [{"prefab": "Billboard", "position": [3, 0, 2]}]},
        {"prefab": "Finish Platform", "position": [0, 0, 62], "size": [20, 36], "respawnPoint": [0, 1, -15],
         "minDistance": 0.8, "trampolineSpacing": 3.2, "trampolineZ": 14, "landingDistance": 12,
         "trampolines": [{"winMultiplier": 2, "hoopHeight": 3}, {"winMultiplier": 5, "hoopHeight": 4},
                         {"winMultiplier": 3, "hoopHeight": 3.5}],
         "finishSpawnPoints": [[-3, 0, 15], [0, 0, 15], [3, 0, 15]]}
      ]})");
}

// Returns an empty folder with a levels folder inside. The process id and the name keep tests
// apart, and leftovers of an aborted run are deleted first. The caller removes the folder when
// done.
std::filesystem::path Folder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora_checker_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    return dir;
}

// An assets folder whose build list holds the one level given.
std::filesystem::path WriteLevel(const std::string& name, const nlohmann::json& level) {
    const auto dir = Folder(name);
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete when this function returns.
    std::ofstream(dir / "levels" / "levels.json") << R"({"levels": ["rules.json"]})";
    std::ofstream(dir / "levels" / "rules.json") << level.dump(2);
    // The game's skin catalogue: the bots' rule counts it.
    std::filesystem::create_directories(dir / "Resources");
    // Good has five bots, so without these skins BuildList would have the bots' rule to complain
    // about as well, and the cases could no longer tell which rule refused the level.
    std::filesystem::copy(
        std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" / "SkinsData",
        dir / "Resources" / "SkinsData", std::filesystem::copy_options::recursive);
    return dir;
}

TEST(LevelChecker, AGoodLevelKeepsEveryRule) {
    // Failures are added per break rather than checked as a count, so a wrong refusal shows its
    // rule, field and message.
    const auto broken = LevelChecker::CheckRules(LevelFile::Parse(Good(), "rules.json"));
    for (const auto& b : broken)
        ADD_FAILURE() << b.rule << ": " << b.field << ": " << b.message;
}

// One way to spoil the good level. edit changes the JSON in place; rule and field are what the
// refusal must then name, the field as a full path with indexes.
struct RuleCase {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* rule;
    const char* field;
};

// Each rule broken on its own: the game refuses the level at start with one message that
// names the file, the field and the rule.
TEST(LevelChecker, ALevelBreakingARuleIsRefusedNamingFileFieldAndRule) {
    const RuleCase cases[] = {
        {"fewer spawn points than racers",
         [](nlohmann::json& j) { j["platforms"][0]["spawnPoints"].erase(5); },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints"},
        {"two racers on one spot",
         [](nlohmann::json& j) {
             // Moves the sixth racer from z -6 to half a unit beside the first one at (0, 0, -3).
             // The later of the two spots is the one named.
             j["platforms"][0]["spawnPoints"][5] = {0.5, 0, -3};
         },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints[5]"},
        {"a racer at the roof's edge",
         [](nlohmann::json& j) {
             // The start roof is 16 wide, so its edge lies at x -8 and this spot is 0.2 from it.
             j["platforms"][0]["spawnPoints"][3] = {-7.8, 0, -3};
         },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints[3]"},
        {"a racer inside a box stack",
         [](nlohmann::json& j) {
             // Exactly the position of the start roof's Box Stack.
             j["platforms"][0]["spawnPoints"][4] = {4, 0, 6};
         },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints[4]"},
        {"a respawn point in the roof",
         [](nlohmann::json& j) {
             // Heights are measured from the roof, so this point is 0.2 above it, where the good
             // level has 1.
             j["platforms"][1]["respawnPoint"] = {0, 0.2, -10};
         },
         LevelChecker::kRespawnClear, "platforms[1].respawnPoint"},
        {"a respawn point at the roof's edge",
         [](nlohmann::json& j) {
             // The building is 14 wide, with its edge at x 7. The height of 1 is fine, so the
             // distance of 0.5 to the edge is what breaks the rule.
             j["platforms"][1]["respawnPoint"] = {6.5, 1, -10};
         },
         LevelChecker::kRespawnClear, "platforms[1].respawnPoint"},
        {"a respawn point over a billboard",
         [](nlohmann::json& j) {
             // The billboard stands at (3, 0, 2), one unit away along z; the point is well inside
             // the roof and high enough.
             j["platforms"][1]["respawnPoint"] = {3, 1, 3};
         },
         LevelChecker::kRespawnClear, "platforms[1].respawnPoint"},
        {"landing rings past the finish roof's end",
         [](nlohmann::json& j) { j["platforms"][2]["landingDistance"] = 21.5; },
         LevelChecker::kFinishTargets, "platforms[2].trampolines[0]"},
        {"a finish spot on a landing ring",
         [](nlohmann::json& j) {
             // Moves the middle finish spot from z 15 to z 8; the other two stay where they are
             // valid.
             j["platforms"][2]["finishSpawnPoints"][1] = {0, 0, 8};
         },
         LevelChecker::kFinishTargets, "platforms[2].finishSpawnPoints[1]"},
        {"hoops so close they overlap",
         [](nlohmann::json& j) { j["platforms"][2]["trampolineSpacing"] = 1.8; },
         LevelChecker::kHoopPerTrampoline, "platforms[2].trampolineSpacing"},
        {"a hoop below the ball's landing height",
         [](nlohmann::json& j) { j["platforms"][2]["trampolines"][1]["hoopHeight"] = 2.0; },
         LevelChecker::kHoopPerTrampoline, "platforms[2].trampolines[1].hoopHeight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j = Good();
        c.edit(j);
        // The same folder name serves all cases, which works because WriteLevel starts from an
        // empty folder and each pass deletes it again.
        const auto dir = WriteLevel("refused", j);
        try {
            LevelScenes::BuildList(dir);
            // Reached only when BuildList returns, that is, when the spoilt level was let through.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("rules.json"), std::string::npos) << m;
            // The quotes are part of the search, so "platforms[0].spawnPoints" is not satisfied by
            // a message about "platforms[0].spawnPoints[5]".
            EXPECT_NE(m.find(std::string("\"") + c.field + "\""), std::string::npos) << m;
            EXPECT_NE(m.find(std::string("(rule: ") + c.rule + ")"), std::string::npos) << m;
        }
        std::filesystem::remove_all(dir);
    }
}

// The level files are read side by side; the build list's order still decides which bad
// level is named and which scene each level becomes.
TEST(LevelChecker, TheFirstBadLevelOfTheListIsTheOneNamed) {
    const auto dir = WriteLevel("order", Good());
    // Replaces the list WriteLevel wrote; rules.json stays in the folder but is no longer listed.
    std::ofstream(dir / "levels" / "levels.json")
        << R"({"levels": ["a.json", "b.json", "c.json", "d.json"]})";
    nlohmann::json broken = Good();
    // Twenty bots and the player would need 21 spawn points; the level has six.
    broken["amountEnemies"] = 20;  // more bots than spawn points
    const auto write = [&](const char* file, const std::string& text) {
        std::ofstream(dir / "levels" / file) << text;
    };
    // The outer two levels stay valid throughout, with names of their own so that the scene order
    // can be checked at the end. Files b and c are rewritten for each case.
    for (const char* f : {"a.json", "d.json"}) {
        nlohmann::json j = Good();
        j["name"] = std::string("Level ") + f;
        write(f, j.dump());
    }
    struct Case {
        std::string b;
        std::string c;
        const char* named;
    };
    // In the first case b is not even JSON and c breaks a rule: two different kinds of fault, and
    // still the earlier file is named. In the second b is good, so c is named.
    const Case cases[] = {{"{ not json", broken.dump(), "b.json"},
                          {Good().dump(), broken.dump(), "c.json"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.named);
        write("b.json", k.b);
        write("c.json", k.c);
        try {
            LevelScenes::BuildList(dir);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::filesystem::path(e.File()).filename(), k.named) << e.what();
        }
    }
    // The last case left b valid, so mending c makes all four levels good.
    write("c.json", Good().dump());
    const auto scenes = LevelScenes::BuildList(dir);
    // Four levels give five scenes: index 0 is not a listed level, and level i sits at index i.
    ASSERT_EQ(scenes.size(), 5u);
    ASSERT_EQ(LevelScenes::LevelCount(), 4);
    EXPECT_EQ(scenes[1].name, "Level a.json");
    EXPECT_EQ(scenes[4].name, "Level d.json");
    // Levels count from 1, so i = 1 gives "a.json" and i = 4 gives "d.json".
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(std::filesystem::path(LevelScenes::Level(i)->file).filename(),
                  std::string(1, static_cast<char>('a' + i - 1)) + ".json");
    std::filesystem::remove_all(dir);
}

// Bots wear skins of their own, none the player's: n skins dress at most n - 1 bots.
TEST(LevelChecker, BotsNoMoreThanTheSkinsAllow) {
    const LevelData level = LevelFile::Parse(Good(), "rules.json");  // five bots
    // Five bots need six skins: 6 is the smallest count accepted, 5 the largest refused. No skins
    // at all is a refusal too, not a reason to leave the rule out.
    for (const auto& [skins, refused] : {std::pair{6, false}, {7, false}, {5, true}, {0, true}}) {
        SCOPED_TRACE(skins);
        const auto broken = LevelChecker::CheckRules(level, skins);
        // Looks for this one rule and field, so the result does not depend on what other rules
        // might report.
        const bool found = std::any_of(broken.begin(), broken.end(), [](const LevelRuleBreak& b) {
            return b.rule == std::string(LevelChecker::kSkinsForBots) && b.field == "amountEnemies";
        });
        EXPECT_EQ(found, refused);
    }
    // The shipped catalogue is what the game's start counts.
    engine::Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR);
    EXPECT_EQ(LevelChecker::CheckRules(level).size(), 0u);
}

TEST(LevelChecker, ABrokenRuleFailsTheCheckWithoutRacing) {
    nlohmann::json j = Good();
    // The same break as in the table above: hoops 1.8 apart instead of 3.2.
    j["platforms"][2]["trampolineSpacing"] = 1.8;
    const auto dir = WriteLevel("check", j);
    LevelChecker::Options o;
    o.assetsDir = dir;
    o.executable = "/nonexistent/velmora";  // a race would fail loudly
    o.races = 3;
    std::ostringstream out;
    nlohmann::json report;
    // A broken rule makes Run return 1 and still fill in the report.
    EXPECT_EQ(LevelChecker::Run(o, out, report), 1);
    ASSERT_EQ(report["levels"].size(), 1u);
    const auto& level = report["levels"][0];
    EXPECT_EQ(level["file"], "rules.json");
    ASSERT_EQ(level["rules"].size(), 1u);
    EXPECT_EQ(level["rules"][0]["rule"], LevelChecker::kHoopPerTrampoline);
    // Three races were asked for, but a level that breaks a rule gets none.
    EXPECT_EQ(level["races"], 0);
    EXPECT_NE(out.str().find("a hoop per finish trampoline"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("race failed"), std::string::npos) << out.str();
    std::filesystem::remove_all(dir);
}

TEST(LevelChecker, SummarisesRacesIntoTheReportEntry) {
    // Builds a race report as ReadRace expects it. The player always finishes with multiplier 10;
    // finished and deaths apply to the first bot alone, the other bots finish without dying.
    const auto race = [](bool finished, double seconds, int place, std::vector<int> bots,
                         int deaths) {
        nlohmann::json racers = nlohmann::json::array();
        racers.push_back({{"player", true},
                          {"finished", true},
                          {"multiplier", 10},
                          {"deaths", 0},
                          {"place", place}});
        for (std::size_t i = 0; i < bots.size(); ++i)
            racers.push_back({{"player", false},
                              {"finished", finished || i > 0},
                              {"multiplier", bots[i]},
                              {"deaths", i == 0 ? deaths : 0}});
        // The extra pair of braces makes "levels" an array holding one object.
        return nlohmann::json{{"simulated_seconds", seconds},
                              {"levels", {{{"player_place", place}, {"racers", racers}}}}};
    };
    std::vector<CheckedRace> races = {
        LevelChecker::ReadRace(race(true, 30.0, 1, {2, 3}, 1), 1),
        LevelChecker::ReadRace(race(false, 50.0, 2, {0, 3}, 2), 2),
        LevelChecker::ReadRace(race(true, 34.0, 1, {5, 2}, 0), 3),
        LevelChecker::ReadRace(nlohmann::json::object(), 4),  // a race that gave no report
    };
    // An empty report is no error: the race is kept and marked as not run.
    EXPECT_FALSE(races[3].ran);
    const nlohmann::json e = LevelChecker::LevelEntry(7, "x.json", {}, races);
    EXPECT_EQ(e["level"], 7);
    // The race without a report still counts here and in the two rates below.
    EXPECT_EQ(e["races"], 4);
    // Races 1 and 3 had all racers finish, race 2 left one bot behind and race 4 gave nothing: 2
    // of 4.
    EXPECT_DOUBLE_EQ(e["finish_rate"].get<double>(), 0.5);
    // Taken over the three times that exist, 30, 34 and 50. Counting the missing race as 0 would
    // give 32.
    EXPECT_DOUBLE_EQ(e["race_seconds_median"].get<double>(), 34.0);
    EXPECT_DOUBLE_EQ(e["race_seconds_max"].get<double>(), 50.0);
    // Deaths of 1, 2 and 0 shared over four races: 3 / 4.
    EXPECT_DOUBLE_EQ(e["deaths_per_race"].get<double>(), 0.75);
    // One place per race in race order, with 0 for the race that gave no report.
    EXPECT_EQ(e["player_places"], (nlohmann::json{1, 2, 1, 0}));
    // The bots' values were 2, 3, 0, 3, 5 and 2. The 0 of the bot that did not finish is left out.
    EXPECT_EQ(e["bot_multipliers"], (nlohmann::json{{"2", 2}, {"3", 2}, {"5", 1}}));
    // The player's 10 from each of the three races that ran.
    EXPECT_EQ(e["multipliers"]["10"], 3);
}

// Whatever the levels shipped, each keeps the rules.
TEST(LevelChecker, ShippedLevelsKeepEveryRule) {
    engine::Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR);  // a check may have moved it
    const auto files =
        LevelBuildList::Load(std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "levels");
    // Goes through all files and all breaks, so one run lists everything there is to mend.
    for (const auto& f : files)
        for (const auto& b : LevelChecker::CheckRules(LevelFile::Load(f)))
            ADD_FAILURE() << f.filename() << ": " << b.rule << ": " << b.field << ": " << b.message;
}

}  // namespace
}  // namespace velmora
