#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "velmora/course/PieceRegistry.h"
#include "velmora/levels/LevelChecker.h"
#include "velmora/levels/LevelFile.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/support/RaceFixture.h"

namespace velmora {
namespace {

// A made-up piece, declared the way the game's own pieces are: a required number, an
// optional whole number, a footprint that grows with it and a builder that uses both.
const PieceRecord& Beacon() {
    static const PieceRecord record{
        .prefab = "Test Beacon",
        .keys = {{.name = "height", .min = 0.5f, .max = 5.0f, .fallback = 1.0f, .required = true},
                 {.name = "lamps", .whole = true, .min = 1, .max = 4, .fallback = 2}},
        .footprint =
            [](const LevelPiece& p) {
                return std::optional<glm::vec2>(
                    glm::vec2(static_cast<float>(p.Whole("lamps")), 0.5f));
            },
        .build =
            [](engine::Node& root, const LevelPiece& data) {
                root.SetName("Beacon");
                root.SetLocalScale({1.0f, data.Number("height"), 1.0f});
                for (int i = 0; i < data.Whole("lamps"); ++i)
                    root.CreateChild("Lamp " + std::to_string(i));
            },
    };
    return record;
}

class PieceRegistryTest : public ::testing::Test {
  protected:
    PieceRegistryTest() { PieceRegistry::Add(Beacon()); }
    ~PieceRegistryTest() override { PieceRegistry::Remove(Beacon().prefab); }

    // A level whose one building roof holds the given piece.
    static nlohmann::json LevelWith(const nlohmann::json& piece) {
        nlohmann::json j = nlohmann::json::parse(R"({
          "name": "Beacons", "startGameState": "Menu", "fadePrefab": "AlphaFade", "amountEnemies": 1,
          "camera": {"fieldOfView": 60, "xFollowSpeed": 5, "yFollowSpeed": 3, "zFollowSpeed": 8},
          "platforms": [
            {"prefab": "Start Platform", "position": [0, 0, 0], "size": [10, 10], "respawnPoint": [0, 1, 0],
             "spawnPoints": [[-2, 0, -2], [2, 0, -2]]},
            {"prefab": "Building Platform", "position": [0, 0, 20], "size": [10, 20], "respawnPoint": [0, 1, -8]},
            {"prefab": "Finish Platform", "position": [0, 0, 50], "size": [12, 30], "respawnPoint": [0, 1, -10],
             "minDistance": 0.8, "trampolines": [{"winMultiplier": 2, "hoopHeight": 3}],
             "finishSpawnPoints": [[0, 0, 12]]}
          ]})");
        j["platforms"][1]["pieces"] = nlohmann::json::array({piece});
        return j;
    }
};

TEST_F(PieceRegistryTest, RegisteredPieceLoadsWithItsOwnKeysAndBuilds) {
    const LevelData level = LevelFile::Parse(
        LevelWith({{"prefab", "Test Beacon"}, {"position", {1, 0, 2}}, {"height", 3.5}}),
        "beacons.json");
    const LevelPiece& piece = level.platforms[1].pieces.at(0);
    EXPECT_EQ(piece.record, &Beacon());
    EXPECT_FLOAT_EQ(piece.Number("height"), 3.5f);
    EXPECT_EQ(piece.Whole("lamps"), 2);  // left out: the fallback
    const LevelData three = LevelFile::Parse(
        LevelWith(
            {{"prefab", "Test Beacon"}, {"position", {0, 0, 0}}, {"height", 1}, {"lamps", 3}}),
        "beacons.json");
    EXPECT_EQ(three.platforms[1].pieces.at(0).Whole("lamps"), 3);

    // The scene builds it through its record, from the level and as a template.
    test::RaceFixture f;
    engine::Node* built = engine::Instantiate(
        [&](engine::Node& n) { CoursePrefabs::BuildPiece(n, piece); }, piece.prefab);
    EXPECT_EQ(built->Name(), "Beacon");
    EXPECT_FLOAT_EQ(built->LocalScale().y, 3.5f);
    EXPECT_NE(built->Find("Lamp 1"), nullptr);
    EXPECT_EQ(built->Find("Lamp 2"), nullptr);
    CoursePrefabs::Register();
    ASSERT_TRUE(engine::Prefabs::Has("Test Beacon"));
    engine::Node* fromTemplate = engine::Prefabs::Instantiate("Test Beacon");
    EXPECT_FLOAT_EQ(fromTemplate->LocalScale().y, 1.0f);
}

TEST_F(PieceRegistryTest, BadValuesAreRefusedByTheKeyTable) {
    struct Case {
        const char* what;
        nlohmann::json piece;
        const char* field;
        const char* problem;
    };
    const nlohmann::json at = {0, 0, 0};
    const Case cases[] = {
        {"number above its range",
         {{"prefab", "Test Beacon"}, {"position", at}, {"height", 9}},
         "\"platforms[1].pieces[0].height\"",
         "must be between 0.500000 and 5.000000"},
        {"whole number below its range",
         {{"prefab", "Test Beacon"}, {"position", at}, {"height", 1}, {"lamps", 0}},
         "\"platforms[1].pieces[0].lamps\"",
         "must be between 1 and 4"},
        {"fraction for a whole number",
         {{"prefab", "Test Beacon"}, {"position", at}, {"height", 1}, {"lamps", 1.5}},
         "\"platforms[1].pieces[0].lamps\"",
         "whole number"},
        {"required key left out",
         {{"prefab", "Test Beacon"}, {"position", at}},
         "\"platforms[1].pieces[0].height\"",
         "is missing"},
        {"another piece's key",
         {{"prefab", "Test Beacon"}, {"position", at}, {"height", 1}, {"xLength", 2}},
         "\"platforms[1].pieces[0].xLength\"",
         "not a known field"},
        {"unknown piece lists the registered ones",
         {{"prefab", "Test Beacn"}, {"position", at}},
         "\"platforms[1].pieces[0].prefab\"",
         "expected one of \"Trampoline\", \"Billboard\", \"Box Stack\", \"Vent Double\", "
         "\"Vent Single\", \"Speed Boost\", \"Test Beacon\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            LevelFile::Parse(LevelWith(c.piece), "levels/beacons.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("levels/beacons.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
            EXPECT_NE(m.find(c.problem), std::string::npos) << m;
        }
    }
}

TEST_F(PieceRegistryTest, CheckerTakesTheRecordsFootprint) {
    // Two lamps reach 2 to each side: a start spawn point 2.2 off the beacon's centre is
    // within the checker's racer margin of it; with one lamp it is clear.
    for (int lamps : {1, 2}) {
        SCOPED_TRACE(lamps);
        nlohmann::json j = LevelWith({{"prefab", "Billboard"}, {"position", {0, 0, 0}}});
        j["platforms"][0]["pieces"] = nlohmann::json::array({{{"prefab", "Test Beacon"},
                                                              {"position", {-4.2, 0, -2}},
                                                              {"height", 1},
                                                              {"lamps", lamps}}});
        const LevelData level = LevelFile::Parse(j, "beacons.json");
        const auto breaks = LevelChecker::CheckRules(level, 100);
        const bool flagged = std::any_of(breaks.begin(), breaks.end(), [](const LevelRuleBreak& b) {
            return b.field == "platforms[0].spawnPoints[0]" &&
                   b.message.find("\"Test Beacon\"") != std::string::npos;
        });
        EXPECT_EQ(flagged, lamps == 2);
    }
}

TEST_F(PieceRegistryTest, NameTakenTwiceIsRefused) {
    EXPECT_THROW(PieceRegistry::Add(Beacon()), std::logic_error);
    PieceRecord twin = Beacon();
    twin.prefab = "Billboard";
    EXPECT_THROW(PieceRegistry::Add(twin), std::logic_error);
}

}  // namespace
}  // namespace velmora
