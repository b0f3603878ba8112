#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
             j["platforms"][0]["spawnPoints"][5] = {0.5, 0, -3};
         },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints[5]"},
        {"a racer at the roof's edge",
         [](nlohmann::json& j) {
             j["platforms"][0]["spawnPoints"][3] = {-7.8, 0, -3};
         },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints[3]"},
        {"a racer inside a box stack",
         [](nlohmann::json& j) {
             j["platforms"][0]["spawnPoints"][4] = {4, 0, 6};
         },
         LevelChecker::kSpawnPoints, "platforms[0].spawnPoints[4]"},
        {"a respawn point in the roof",
         [](nlohmann::json& j) {
             j["platforms"][1]["respawnPoint"] = {0, 0.2, -10};
         },
         LevelChecker::kRespawnClear, "platforms[1].respawnPoint"},
        {"a respawn point at the roof's edge",
         [](nlohmann::json& j) {
             j["platforms"][1]["respawnPoint"] = {6.5, 1, -10};
         },
         LevelChecker::kRespawnClear, "platforms[1].respawnPoint"},
        {"a respawn point over a billboard",
         [](nlohmann::json& j) {
             j["platforms"][1]["respawnPoint"] = {3, 1, 3};
         },
         LevelChecker::kRespawnClear, "platforms[1].respawnPoint"},
        {"landing rings past the finish roof's end",
         [](nlohmann::json& j) { j["platforms"][2]["landingDistance"] = 21.5; },
         LevelChecker::kFinishTargets, "platforms[2].trampolines[0]"},
        {"a finish spot on a landing ring",
         [](nlohmann::json& j) {
             j["platforms"][2]["finishSpawnPoints"][1] = {0, 0, 8};
         },
         LevelChecker::kFinishTargets, "platforms[2].finishSpawnPoints[1]"},
        {"hoops so close they overlap",
         [](nlohmann::json& j) { j["platforms"][2]["trampolineSpacing"] = 1.8; },
         LevelChecker::kHoopPerTrampoline, "platforms[2].trampolineSpacing"},
        {"a vent so near the roof's end that its leap comes down in the gap",
         [](nlohmann::json& j) {
             j["platforms"][1]["pieces"].push_back(
                 {{"prefab", "Vent Single"}, {"position", {-3, 0, 8}}, {"duration1", 2}});
         },
         LevelChecker::kJumpsLand, "platforms[1].pieces[1].position"},
        {"a hoop below the ball's landing height",
         [](nlohmann::json& j) { j["platforms"][2]["trampolines"][1]["hoopHeight"] = 2.0; },
         LevelChecker::kHoopPerTrampoline, "platforms[2].trampolines[1].hoopHeight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j = Good();
        c.edit(j);
        const auto dir = WriteLevel("refused", j);
        try {
            LevelScenes::BuildList(dir);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("rules.json"), std::string::npos) << m;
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

TEST(LevelChecker, ObstaclesLeaptFarEnoughFromTheEndOrBeforeNoGapAreFine) {
    const auto vent = [](float z) {
        return nlohmann::json{
            {"prefab", "Vent Single"}, {"position", {-3, 0, z}}, {"duration1", 2}};
    };
    nlohmann::json far = Good();
    far["platforms"][1]["pieces"].push_back(vent(2));  // comes down on its own roof
    EXPECT_TRUE(LevelChecker::CheckRules(LevelFile::Parse(far, "far.json")).empty());

    // The same vent near the end, with the finish roof touching this one: no gap to fall in.
    nlohmann::json touching = Good();
    touching["platforms"][1]["pieces"].push_back(vent(8));
    touching["platforms"][2]["position"] = {0, 0, 58};
    EXPECT_TRUE(LevelChecker::CheckRules(LevelFile::Parse(touching, "touch.json")).empty());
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

namespace velmora {
namespace {

// One race's report as the game writes it: the player's racer first, then the bots.
nlohmann::json RunReport(bool playerFinished, int place, int multiplier, float points,
                         int playerDeaths, std::vector<int> botDeaths, bool botsFinished = true) {
    nlohmann::json racers = nlohmann::json::array();
    racers.push_back({{"player", true},
                      {"finished", playerFinished},
                      {"multiplier", multiplier},
                      {"points", points},
                      {"deaths", playerDeaths},
                      {"place", place}});
    for (std::size_t i = 0; i < botDeaths.size(); ++i)
        racers.push_back({{"player", false},
                          {"finished", botsFinished || i > 0},
                          {"multiplier", 2},
                          {"points", 5.0},
                          {"deaths", botDeaths[i]}});
    return {{"simulated_seconds", 40.0},
            {"levels", {{{"player_place", place}, {"racers", racers}}}}};
}

TEST(LevelCheckerStyles, ARaceIsReadForThePlayerAndTheBotsApart) {
    const CheckedRace won =
        LevelChecker::ReadRace(RunReport(true, 1, 10, 6.0f, 1, {2, 0}), 1, AutoplayStyle::Hold);
    EXPECT_EQ(won.style, AutoplayStyle::Hold);
    EXPECT_TRUE(won.finished);
    EXPECT_TRUE(won.playerFinished);
    EXPECT_EQ(won.playerDeaths, 1);
    EXPECT_EQ(won.botDeaths, 2);
    EXPECT_EQ(won.deaths, 3);
    // The leaderboard's payout: points × multiplier × 5 for the first place.
    EXPECT_FLOAT_EQ(won.playerCoins, 6.0f * 10.0f * 5.0f);

    // A player still on the course when the bots are done scores nothing, whatever its
    // standing says.
    const CheckedRace stuck = LevelChecker::ReadRace(RunReport(false, 6, 0, 3.0f, 7, {0, 0}), 2);
    EXPECT_TRUE(stuck.finished) << "the bots' finish is what the finish rate counts";
    EXPECT_FALSE(stuck.playerFinished);
    EXPECT_EQ(stuck.playerCoins, 0.0f);
    EXPECT_EQ(stuck.playerMultiplier, 0);

    const CheckedRace botLeft =
        LevelChecker::ReadRace(RunReport(true, 2, 3, 5.0f, 0, {0, 0}, false), 3);
    EXPECT_FALSE(botLeft.finished);
}

TEST(LevelCheckerStyles, TheEntryHoldsEachStylesFiguresAndTheBotsFalls) {
    std::vector<CheckedRace> races;
    // Two held races: one won on the top pad, one not finished; two skilled races, both on
    // the top pad; no careless race.
    races.push_back(
        LevelChecker::ReadRace(RunReport(true, 1, 10, 6.0f, 0, {1, 1}), 1, AutoplayStyle::Hold));
    races.push_back(
        LevelChecker::ReadRace(RunReport(false, 6, 0, 6.0f, 4, {0, 0}), 2, AutoplayStyle::Hold));
    races.push_back(
        LevelChecker::ReadRace(RunReport(true, 2, 10, 6.0f, 1, {0, 2}), 1, AutoplayStyle::Skilled));
    races.push_back(
        LevelChecker::ReadRace(RunReport(true, 1, 10, 6.0f, 0, {0, 0}), 2, AutoplayStyle::Skilled));
    const nlohmann::json e = LevelChecker::LevelEntry(4, "x.json", {}, races, 10);
    EXPECT_DOUBLE_EQ(e["finish_rate"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(e["field_deaths_per_race"].get<double>(), 1.0);  // 4 bot falls in 4 races
    const auto& hold = e["styles"]["hold"];
    EXPECT_DOUBLE_EQ(hold["first_rate"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(hold["mean_coins"].get<double>(), 150.0);
    EXPECT_DOUBLE_EQ(hold["deaths_per_race"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(hold["top_multiplier_rate"].get<double>(), 0.5);
    const auto& skilled = e["styles"]["skilled"];
    EXPECT_DOUBLE_EQ(skilled["first_rate"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(skilled["mean_coins"].get<double>(), (240.0 + 300.0) / 2.0);
    EXPECT_DOUBLE_EQ(skilled["top_multiplier_rate"].get<double>(), 1.0);
    EXPECT_FALSE(e["styles"].contains("careless"));
    EXPECT_EQ(e["player_places"], (nlohmann::json{2, 1})) << "the default player's places";
}

nlohmann::json Entry(int level, double finish, double field,
                     std::map<std::string, nlohmann::json> styles) {
    nlohmann::json e = {{"level", level},
                        {"races", 90},
                        {"finish_rate", finish},
                        {"field_deaths_per_race", field},
                        {"styles", nlohmann::json::object()}};
    for (auto& [name, s] : styles)
        e["styles"][name] = s;
    return e;
}

nlohmann::json Style(double first, double coins, double deaths, double top) {
    return {{"first_rate", first},
            {"mean_coins", coins},
            {"deaths_per_race", deaths},
            {"top_multiplier_rate", top}};
}

TEST(LevelCheckerStyles, EachLimitIsHeldWhereItApplies) {
    const auto fine = [](int level) {
        return Entry(level, 1.0, 0.5,
                     {{"hold", Style(0.1, 50, 3.0, 0.0)},
                      {"skilled", Style(0.5, 200, 0.2, 0.8)},
                      {"careless", Style(0.0, 40, 4.0, 0.0)}});
    };
    struct Case {
        const char* what;
        nlohmann::json entry;
        const char* broken;  // part of the one line expected; null: none
    };
    std::vector<Case> cases = {
        {"a level that keeps them all", fine(5), nullptr},
        {"bots that do not finish", Entry(1, 0.9, 0.5, {}), "bots finish"},
        {"bots that fall too often", Entry(1, 1.0, 2.5, {}), "bots fall"},
        {"a skilled player that falls", fine(1), "skilled player falls"},
        {"holding to the top pad", fine(2), "top multiplier"},
        {"holding that wins", fine(3), "holding wins"},
        {"holding that pays", fine(3), "holding earns"},
        {"a skilled player that always wins", fine(4), "outside 35-80%"},
        {"a skilled player that never wins", fine(4), "outside 35-80%"},
        {"careless play that pays as well", fine(6), "careless player earns"},
        // The first two levels are gentle: holding may win there.
        {"holding that wins a gentle level", fine(2), nullptr},
    };
    cases[3].entry["styles"]["skilled"]["deaths_per_race"] = 0.6;
    cases[4].entry["styles"]["hold"]["top_multiplier_rate"] = 0.3;
    cases[5].entry["styles"]["hold"]["first_rate"] = 0.3;
    cases[6].entry["styles"]["hold"]["mean_coins"] = 130.0;
    cases[7].entry["styles"]["skilled"]["first_rate"] = 0.85;
    cases[8].entry["styles"]["skilled"]["first_rate"] = 0.3;
    cases[9].entry["styles"]["careless"]["mean_coins"] = 200.0;
    cases[10].entry["styles"]["hold"]["first_rate"] = 0.9;
    cases[10].entry["styles"]["hold"]["mean_coins"] = 190.0;
    for (const Case& c : cases) {
        const auto broken = LevelChecker::LimitsBroken(c.entry);
        if (!c.broken) {
            EXPECT_TRUE(broken.empty()) << c.what << ": " << (broken.empty() ? "" : broken[0]);
            continue;
        }
        ASSERT_EQ(broken.size(), 1u) << c.what;
        EXPECT_NE(broken[0].find(c.broken), std::string::npos) << c.what << ": " << broken[0];
    }
}

}  // namespace
}  // namespace velmora
