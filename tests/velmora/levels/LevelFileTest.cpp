#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/JsonReader.h"
#include "velmora/course/boosts/SpeedBoostPiece.h"
#include "velmora/course/obstacles/BillboardPiece.h"
#include "velmora/course/obstacles/BoxStackPiece.h"
#include "velmora/course/obstacles/VentPiece.h"
#include "velmora/course/trampolines/TrampolinePiece.h"
#include "velmora/levels/LevelBuildList.h"
#include "velmora/levels/LevelFile.h"
#include "velmora/support/BadLevelCases.h"

namespace velmora {
namespace {

// The folder that holds the build list as well as the level files.
const std::filesystem::path kLevels = std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "levels";

// Built anew on each call, so edits stay within one case. Two enemies and the player use exactly
// the three spawn points. Along z the roofs span -5 to 5, 10 to 30 and 35 to 65, and the cases
// below push single values past these limits.
nlohmann::json Minimal() {
    return nlohmann::json::parse(R"({
      "name": "Test", "startGameState": "Menu", "fadePrefab": "AlphaFade", "amountEnemies": 2,
      "camera": {"fieldOfView": 60, "xFollowSpeed": 5, "yFollowSpeed": 3, "zFollowSpeed": 8},
      "platforms": [
        {"prefab": "Start Platform", "position": [0, 0, 0], "size": [10, 10], "respawnPoint": [0, 1, 0],
         "spawnPoints": [[0, 0, 0], [2, 0, 0], [-2, 0, 0]]},
        {"prefab": "Building Platform", "position": [0, 0, 20], "size": [10, 20], "respawnPoint": [0, 1, -5],
         "pieces": [{"prefab": "Trampoline", "position": [0, 0, 5], "jumpForceMultiply": 1.5, "upliftModifier": 1.2}]},
        {"prefab": "Finish Platform", "position": [0, 0, 50], "size": [12, 30], "respawnPoint": [0, 1, -10],
         "minDistance": 0.8, "trampolines": [{"winMultiplier": 2, "hoopHeight": 3}],
         "finishSpawnPoints": [[0, 0, 12]]}
      ]})");
}

TEST(LevelFile, RoofsSideBySideFormAFork) {
    nlohmann::json j = Minimal();
    auto branch = j["platforms"][1];
    branch["position"] = {11, 0.5, 21};  // open air of 1 between the two
    j["platforms"].insert(j["platforms"].begin() + 2, branch);
    const LevelData level = LevelFile::Parse(j, "fork.json");
    ASSERT_EQ(level.platforms.size(), 4u);
    EXPECT_FLOAT_EQ(level.platforms[2].position.x, 11.0f);
}

TEST(LevelFile, MinimalLevelReadsBack) {
    const LevelData level = LevelFile::Parse(Minimal(), "t.json");
    ASSERT_EQ(level.platforms.size(), 3u);
    EXPECT_EQ(level.startGameState, 1);
    EXPECT_EQ(level.Start().spawnPoints.size(), 3u);
    EXPECT_EQ(level.platforms[1].pieces[0].record, &TrampolinePiece::Record());
    EXPECT_FLOAT_EQ(level.platforms[1].pieces[0].Number("jumpForceMultiply"), 1.5f);
    EXPECT_EQ(level.Finish().trampolines[0].winMultiplier, 2);
    EXPECT_FLOAT_EQ(level.Finish().minDistance, 0.8f);
}

using testing::BadLevelCase;

TEST(LevelFile, BadFilesNameFileAndField) {
    const BadLevelCase cases[] = {
        {"missing name", [](auto& j) { j.erase("name"); }, "\"name\"", "is missing"},
        {"mistyped enemies", [](auto& j) { j["amountEnemies"] = "five"; }, "\"amountEnemies\"",
         "whole number"},
        {"too few spawn points", [](auto& j) { j["amountEnemies"] = 5; },
         "\"platforms[0].spawnPoints\"", "needs at least 6"},
        {"finish without trampoline",
         [](auto& j) { j["platforms"][2]["trampolines"] = nlohmann::json::array(); },
         "\"platforms[2].trampolines\"", "at least one trampoline"},
        {"finish without spawn point",
         [](auto& j) { j["platforms"][2]["finishSpawnPoints"] = nlohmann::json::array(); },
         "\"platforms[2].finishSpawnPoints\"", "at least one"},
        {"minDistance out of range", [](auto& j) { j["platforms"][2]["minDistance"] = 1.5; },
         "\"platforms[2].minDistance\"", "between"},
        {"multiplier zero",
         [](auto& j) { j["platforms"][2]["trampolines"][0]["winMultiplier"] = 0; },
         "\"platforms[2].trampolines[0].winMultiplier\"", "between"},
        {"unknown state", [](auto& j) { j["startGameState"] = "Playing"; }, "\"startGameState\"",
         "must be one of"},
        {"unknown piece", [](auto& j) { j["platforms"][1]["pieces"][0]["prefab"] = "Cannon"; },
         "\"platforms[1].pieces[0].prefab\"", "names no course piece"},
        {"piece off its platform",
         [](auto& j) {
             j["platforms"][1]["pieces"][0]["position"] = {9, 0, 0};
         },
         "\"platforms[1].pieces[0].position\"", "outside its platform"},
        {"misspelt key", [](auto& j) { j["camera"]["zFolowSpeed"] = 3; }, "\"camera.zFolowSpeed\"",
         "not a known field"},
        {"no start first",
         [](auto& j) {
             j["platforms"][0]["prefab"] = "Building Platform";
             j["platforms"][0].erase("spawnPoints");
         },
         "\"platforms[0].prefab\"", "begin with"},
        {"platform without position", [](auto& j) { j["platforms"][0].erase("position"); },
         "\"platforms[0].position\"", "is missing"},
        {"platforms out of order",
         [](auto& j) {
             j["platforms"][1]["position"] = {0, 0, 8};
         },
         "\"platforms[1].position\"", "overlaps"},
        {"a branch touching the roof beside it",
         [](auto& j) {
             auto branch = j["platforms"][1];
             branch["position"] = {10.5, 0, 20};
             j["platforms"].insert(j["platforms"].begin() + 2, branch);
         },
         "\"platforms[2].position\"", "at least 1 beside it"},
        {"a roof beside the finish",
         [](auto& j) {
             j["platforms"][2]["position"] = {12, 0, 25};
         },
         "\"platforms[2].position\"", "forks are for building roofs"},
        {"a branch listed before the roof it forks from",
         [](auto& j) {
             auto branch = j["platforms"][1];
             branch["position"] = {12, 0, 18};
             j["platforms"].insert(j["platforms"].begin() + 2, branch);
         },
         "\"platforms[2].position\"", "course order"},
        {"bad vector",
         [](auto& j) {
             j["platforms"][0]["spawnPoints"][1] = {1, 2};
         },
         "\"platforms[0].spawnPoints[1]\"", "3 numbers"},
        {"respawn point in the roof",
         [](auto& j) {
             j["platforms"][1]["respawnPoint"] = {0, 0.2, -5};
         },
         "\"platforms[1].respawnPoint\"", "at least 0.5 above"},
        {"respawn point below the roof",
         [](auto& j) {
             j["platforms"][0]["respawnPoint"] = {0, -1, 0};
         },
         "\"platforms[0].respawnPoint\"", "at least 0.5 above"},
        {"row wider than platform",
         [](auto& j) {
             for (int i = 0; i < 4; ++i)
                 j["platforms"][2]["trampolines"].push_back(
                     {{"winMultiplier", 1}, {"hoopHeight", 3}});
         },
         "\"platforms[2].trampolines\"", "do not fit"},
    };
    testing::ExpectEachRefused(Minimal(), cases);
}

TEST(LevelFile, MalformedJsonNamesTheFile) {
    // The next test uses the same folder; the two keep apart by their file names.
    const auto dir = std::filesystem::temp_directory_path() / "velmora_level_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "broken.json";
    // The text ends after a comma, inside an object that is never closed.
    std::ofstream(file) << "{ \"name\": \"x\", ";
    try {
        LevelFile::Load(file);
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
    }
}

// The JSON parser itself rejects a number too large for a double, before the field can be looked
// up by name. Load must still report it as a DataError that names the field.
TEST(LevelFile, NumberBeyondTheDoubleRangeNamesFileAndField) {
    const auto dir = std::filesystem::temp_directory_path() / "velmora_level_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "huge.json";
    std::string text = Minimal().dump();
    // dump() writes no blank after the colon, so the key is searched without one. The sum is the
    // position of the value's first character.
    const auto at = text.find("\"amountEnemies\":") + std::string("\"amountEnemies\":").size();
    // Ends at a comma or a closing brace, so it works wherever the key stands: "2," becomes
    // "1e400,".
    text.replace(at, text.find_first_of(",}", at) - at, "1e400");
    std::ofstream(file, std::ios::trunc) << text;
    try {
        LevelFile::Load(file);
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("huge.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("amountEnemies"), std::string::npos) << e.what();
    } catch (const std::exception& e) {
        // Names the exception when something other than a DataError gets through, such as the
        // parser's own error.
        ADD_FAILURE() << "not a data error: " << e.what();
    }
}

TEST(LevelBuildList, RejectsPathsOutsideTheFolder) {
    const auto dir = std::filesystem::temp_directory_path() / "velmora_buildlist_test";
    std::filesystem::create_directories(dir);
    // Paths that climb up, are absolute or go into a subfolder, then a wrong extension, and last a
    // well-formed name whose file does not exist.
    for (const char* bad :
         {"../x.json", "/etc/passwd", "sub/level.json", "level.txt", "gone.json"}) {
        SCOPED_TRACE(bad);
        // Overwrites the list on each pass, so it holds one bad entry at a time and the exception
        // can only come from that one.
        std::ofstream(dir / "levels.json") << nlohmann::json{{"levels", {bad}}}.dump();
        EXPECT_THROW(LevelBuildList::Load(dir), engine::DataError);
    }
}

// The shipped levels: each loads, and each has what a level of this game must offer.
TEST(ShippedLevels, EveryLevelIsCompleteAndHarderThanTheOneBefore) {
    const auto files = LevelBuildList::Load(kLevels);
    ASSERT_GE(files.size(), 4u);
    float previousLength = 0.0f;
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        const LevelData level = LevelFile::Load(f);
        EXPECT_EQ(level.amountEnemies, 5);
        const auto& finish = level.Finish();
        EXPECT_GE(finish.trampolines.size(), 5u);
        EXPECT_LE(finish.trampolines.size(), 9u);
        std::set<int> multipliers;
        for (const auto& t : finish.trampolines)
            multipliers.insert(t.winMultiplier);
        EXPECT_GE(multipliers.size(), 3u);
        int simpleTrampolines = 0, obstacles = 0, boosts = 0, gaps = 0;
        for (std::size_t i = 0; i < level.platforms.size(); ++i) {
            for (const auto& p : level.platforms[i].pieces) {
                simpleTrampolines += p.record == &TrampolinePiece::Record();
                boosts += p.record == &SpeedBoostPiece::Record();
                obstacles += p.record == &BillboardPiece::Record() ||
                             p.record == &BoxStackPiece::Record() ||
                             p.record == &VentPiece::DoubleRecord() ||
                             p.record == &VentPiece::SingleRecord();
            }
            if (i > 0) {
                const auto& a = level.platforms[i - 1];
                const auto& b = level.platforms[i];
                gaps += (b.position.z - b.size.y / 2) - (a.position.z + a.size.y / 2) > 0.5f;
            }
        }
        EXPECT_GE(simpleTrampolines, 1);
        EXPECT_GE(obstacles, 2);
        EXPECT_GE(boosts, 1);
        EXPECT_GE(gaps, 2);
        const float length = finish.position.z - level.Start().position.z;
        EXPECT_GT(length, previousLength);
        previousLength = length;
    }
}

}  // namespace
}  // namespace velmora
