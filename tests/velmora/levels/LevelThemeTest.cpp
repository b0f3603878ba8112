#include "velmora/levels/LevelTheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "velmora/levels/LevelFile.h"
#include "velmora/levels/LevelSceneBuilder.h"
#include "velmora/support/BadLevelCases.h"

namespace velmora {
namespace {

nlohmann::json Minimal() {
    return nlohmann::json::parse(R"({
      "name": "Test", "startGameState": "Menu", "fadePrefab": "AlphaFade", "amountEnemies": 2,
      "camera": {"fieldOfView": 60, "xFollowSpeed": 5, "yFollowSpeed": 3, "zFollowSpeed": 8},
      "platforms": [
        {"prefab": "Start Platform", "position": [0, 0, 0], "size": [10, 10], "respawnPoint": [0, 1, 0],
         "spawnPoints": [[0, 0, 0], [2, 0, 0], [-2, 0, 0]]},
        {"prefab": "Building Platform", "position": [6, 0, 20], "size": [10, 20], "respawnPoint": [0, 1, -5]},
        {"prefab": "Finish Platform", "position": [0, 0, 50], "size": [12, 30], "respawnPoint": [0, 1, -10],
         "minDistance": 0.8, "trampolines": [{"winMultiplier": 2, "hoopHeight": 3}],
         "finishSpawnPoints": [[0, 0, 12]]}
      ]})");
}

nlohmann::json Themed() {
    nlohmann::json j = Minimal();
    j["theme"] = nlohmann::json::parse(R"({
      "timeOfDay": "night",
      "sky": {"top": "#0A1030", "horizon": "#2A3060", "bottom": "#05060A"},
      "fog": {"color": "#1A2040", "start": 40, "end": 180},
      "sun": {"intensity": 0.6},
      "roofs": {"roof": "#6A7890", "start": "#3060C0", "finish": "#405060", "edge": "#FFE070",
                "edgeGlow": 0.8, "facade": "#8090A0",
                "windows": {"wall": "#202838", "lit": "#FFD070", "litShare": 0.5, "glow": 0.9}},
      "city": {"tints": ["#405070", "#506080"], "density": 0.7, "height": 1.2,
               "heightVariety": 0.5, "extraRows": 1,
               "windows": {"lit": "#FFC860", "glow": 1.0}}
    })");
    return j;
}

TEST(LevelTheme, ALevelWithoutThemeLooksAsBeforeAndAThemeReadsOverIt) {
    const LevelTheme plain = LevelFile::Parse(Minimal(), "t.json").theme;
    EXPECT_EQ(plain.roofs.roof, CourseArt::kRoof);
    EXPECT_EQ(plain.roofs.edge, CourseArt::kRoofEdge);
    EXPECT_EQ(plain.skyTop, engine::RenderSettings::Values{}.skyTop);
    EXPECT_FLOAT_EQ(plain.sunElevation, 50.0f);
    EXPECT_EQ(plain.city.tints.size(), 4u);

    const LevelTheme t = LevelFile::Parse(Themed(), "t.json").theme;
    EXPECT_EQ(t.skyTop, engine::Rgb(0x0A1030));
    EXPECT_EQ(t.fogColor, engine::Rgb(0x1A2040));
    EXPECT_FLOAT_EQ(t.fogEnd, 180.0f);
    // The night's light, but for the intensity the theme sets itself.
    LevelTheme night;
    ASSERT_TRUE(LevelTheme::ApplyTimeOfDay("night", night));
    EXPECT_EQ(t.sunColor, night.sunColor);
    EXPECT_EQ(t.ambient, night.ambient);
    EXPECT_FLOAT_EQ(t.sunElevation, night.sunElevation);
    EXPECT_FLOAT_EQ(t.sunIntensity, 0.6f);
    EXPECT_EQ(t.roofs.edge, engine::Rgb(0xFFE070));
    EXPECT_EQ(t.roofs.windows.wall, engine::Rgb(0x202838));
    EXPECT_EQ(t.roofs.windows.dark, ThemeWindows{}.dark);  // not given: as before
    EXPECT_EQ(t.city.tints,
              (std::vector<engine::Color>{engine::Rgb(0x405070), engine::Rgb(0x506080)}));
    EXPECT_EQ(t.city.extraRows, 1);
}

// Noon is the light of a level without a theme; every time of day lights it otherwise.
TEST(LevelTheme, TimesOfDayAreDistinctAndNoonIsTheDefault) {
    const LevelTheme plain;
    std::set<std::tuple<float, float, float>> seen;
    for (const std::string& name : LevelTheme::TimesOfDay()) {
        SCOPED_TRACE(name);
        LevelTheme t;
        ASSERT_TRUE(LevelTheme::ApplyTimeOfDay(name, t));
        EXPECT_EQ(t.timeOfDay, name);
        if (name == "noon") {
            EXPECT_EQ(t.sunColor, plain.sunColor);
            EXPECT_EQ(t.ambient, plain.ambient);
            EXPECT_FLOAT_EQ(t.sunElevation, plain.sunElevation);
            EXPECT_FLOAT_EQ(t.sunIntensity, plain.sunIntensity);
        }
        EXPECT_TRUE(seen.insert({t.sunElevation, t.sunColor.r, t.ambient.b}).second);
    }
    EXPECT_EQ(seen.size(), 5u);
    LevelTheme t;
    EXPECT_FALSE(LevelTheme::ApplyTimeOfDay("midnight", t));
}

using testing::BadLevelCase;

TEST(LevelTheme, BadThemesNameFileAndField) {
    const BadLevelCase cases[] = {
        {"theme not an object", [](auto& j) { j["theme"] = 3; }, "\"theme\"", "an object"},
        {"unknown key", [](auto& j) { j["theme"]["skyy"] = 1; }, "\"theme.skyy\"",
         "not a known field"},
        {"unknown sky key", [](auto& j) { j["theme"]["sky"]["middle"] = "#000000"; },
         "\"theme.sky.middle\"", "not a known field"},
        {"colour by name", [](auto& j) { j["theme"]["sky"]["top"] = "red"; }, "\"theme.sky.top\"",
         "\"#RRGGBB\""},
        {"colour as a list",
         [](auto& j) {
             j["theme"]["fog"]["color"] = {1, 0, 0};
         },
         "\"theme.fog.color\"", "\"#RRGGBB\""},
        {"short colour", [](auto& j) { j["theme"]["ambient"] = "#FFF"; }, "\"theme.ambient\"",
         "\"#RRGGBB\""},
        {"colour not hex", [](auto& j) { j["theme"]["roofs"]["edge"] = "#GG0000"; },
         "\"theme.roofs.edge\"", "\"#RRGGBB\""},
        {"unknown time of day", [](auto& j) { j["theme"]["timeOfDay"] = "midnight"; },
         "\"theme.timeOfDay\"", "must be one of \"morning\""},
        {"fog ends before it starts", [](auto& j) { j["theme"]["fog"]["end"] = 30; },
         "\"theme.fog.end\"", "at or before its start"},
        {"fog starts past its default end",
         [](auto& j) {
             j["theme"]["fog"] = {{"start", 300}};
         },
         "\"theme.fog.start\"", "at or before its start"},
        {"sun under the horizon", [](auto& j) { j["theme"]["sun"]["elevation"] = -10; },
         "\"theme.sun.elevation\"", "between"},
        {"sun intensity not a number", [](auto& j) { j["theme"]["sun"]["intensity"] = "high"; },
         "\"theme.sun.intensity\"", "must be a number"},
        {"no tints", [](auto& j) { j["theme"]["city"]["tints"] = nlohmann::json::array(); },
         "\"theme.city.tints\"", "1 to 8 colours"},
        {"bad tint", [](auto& j) { j["theme"]["city"]["tints"][1] = "#12345"; },
         "\"theme.city.tints[1]\"", "\"#RRGGBB\""},
        {"density above one", [](auto& j) { j["theme"]["city"]["density"] = 1.5; },
         "\"theme.city.density\"", "between"},
        {"extra rows not whole", [](auto& j) { j["theme"]["city"]["extraRows"] = 2.5; },
         "\"theme.city.extraRows\"", "whole number"},
        {"lit share above one", [](auto& j) { j["theme"]["roofs"]["windows"]["litShare"] = 2; },
         "\"theme.roofs.windows.litShare\"", "between"},
        {"misspelt window key", [](auto& j) { j["theme"]["city"]["windows"]["glw"] = 1; },
         "\"theme.city.windows.glw\"", "not a known field"},
    };
    testing::ExpectEachRefused(Themed(), cases);
}

// A built level scene shows its theme: the render settings, the sun, the roofs and their
// rims, the facades' lit windows and the city's tints.
TEST(LevelTheme, TheThemeReachesTheRenderSettingsRoofsAndCity) {
    engine::App app;
    const LevelData level = LevelFile::Parse(Themed(), "t.json");
    const LevelTheme& t = level.theme;
    app.Scenes().SetBuildList(
        {{"Boot", [](engine::Scene&) {}},
         {"Themed", [&](engine::Scene& s) { LevelSceneBuilder::Build(s, level); }}});
    app.Scenes().LoadSceneImmediate(1);
    engine::Scene& scene = app.Scenes().ActiveScene();

    const auto& look = engine::RenderSettings::Get();
    EXPECT_EQ(look.skyTop, t.skyTop);
    EXPECT_EQ(look.skyHorizon, t.skyHorizon);
    EXPECT_EQ(look.skyBottom, t.skyBottom);
    EXPECT_EQ(look.fogColor, t.fogColor);
    EXPECT_FLOAT_EQ(look.fogStart, 40.0f);
    EXPECT_FLOAT_EQ(look.fogEnd, 180.0f);
    EXPECT_EQ(look.ambient, t.ambient);

    const engine::DirectionalLight* sun = engine::DirectionalLight::Main();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->color, t.sunColor);
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    // Shining down at the sun's elevation.
    EXPECT_NEAR(-sun->Direction().y, std::sin(glm::radians(t.sunElevation)), 1e-4f);

    auto material = [&](const std::string& path) -> const engine::Material& {
        engine::Node* n = scene.Find(path);
        EXPECT_NE(n, nullptr) << path;
        static const engine::Material none;
        if (!n || !n->GetComponent<engine::MeshRenderer>())
            return none;
        return n->GetComponent<engine::MeshRenderer>()->GetMaterial();
    };
    EXPECT_EQ(material("Course/Start Platform/Roof").color, t.roofs.start);
    EXPECT_EQ(material("Course/Building Platform/Roof").color, t.roofs.roof);
    EXPECT_EQ(material("Course/Finish Platform/Roof").color, t.roofs.finish);
    const engine::Material& rim = material("Course/Building Platform/Rim Left");
    EXPECT_EQ(rim.color, t.roofs.edge);
    EXPECT_GT(rim.emission.r, 0.5f);
    const engine::Material& facade = material("Course/Building Platform/Building");
    EXPECT_EQ(facade.color, t.roofs.facade);
    EXPECT_TRUE(facade.emissionFromTexture);
    EXPECT_FLOAT_EQ(facade.emission.g, 0.9f);

    engine::Node* city = scene.Find("City");
    ASSERT_NE(city, nullptr);
    ASSERT_GT(city->ChildCount(), 0u);
    std::set<std::uint32_t> tints;
    for (std::size_t i = 0; i < city->ChildCount(); ++i) {
        const engine::Node* block = city->Child(i)->Find("Block");
        ASSERT_NE(block, nullptr);
        const engine::Color c = block->GetComponent<engine::MeshRenderer>()->GetMaterial().color;
        tints.insert(static_cast<std::uint32_t>(c.r * 255.0f + 0.5f) << 16 |
                     static_cast<std::uint32_t>(c.g * 255.0f + 0.5f) << 8 |
                     static_cast<std::uint32_t>(c.b * 255.0f + 0.5f));
    }
    EXPECT_EQ(tints, (std::set<std::uint32_t>{0x405070, 0x506080}));
}

}  // namespace
}  // namespace velmora
