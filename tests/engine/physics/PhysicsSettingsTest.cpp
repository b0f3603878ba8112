/*
 * Parses physics settings from JSON, applies them to the layer table and checks what that table
 * then answers. Read only builds a settings value; ApplyLayers writes it into the static state of
 * Layers, so the tests that apply settings end with Layers::Reset. Malformed input must surface as
 * a DataError carrying the file and the field. The last test goes through Resources instead, whose
 * root and cache are shared too and are put back afterwards.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSettings.h"

namespace velmora_test {
namespace {

using engine::PhysicsSettings;

TEST(PhysicsSettings, ReadsGravityLayersAndIgnoredPairs) {
    const auto json = nlohmann::json::parse(R"({
        "gravity": [0, -20, 0],
        "layers": ["Default", "", "Ground", "Unit"],
        "ignoreCollisions": [["Ground", "Unit"]]})");
    const PhysicsSettings s =
        PhysicsSettings::Read(engine::JsonReader(json, "Physics Settings.json"));
    EXPECT_EQ(s.gravity.y, -20.0f);
    s.ApplyLayers();
    EXPECT_EQ(engine::Layers::NameToLayer("Ground"), 2);
    // The empty entry at index 1 leaves that layer nameless, so looking up an empty name gives -1
    // and not 1.
    EXPECT_EQ(engine::Layers::NameToLayer(""), -1);
    EXPECT_EQ(engine::Layers::NameToLayer("Obstacle"), -1);
    // Ground and Unit sit at indices 2 and 3 of the list; the ignored pair is given by name but
    // takes effect by index.
    EXPECT_FALSE(engine::Layers::Collides(2, 3));
    EXPECT_TRUE(engine::Layers::Collides(0, 3));
    engine::Layers::Reset();
}

TEST(PhysicsSettings, WithoutSettingsOnlyTheDefaultLayerHasAName) {
    PhysicsSettings{}.ApplyLayers();
    EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
    for (int layer = 1; layer < engine::Layers::kCount; ++layer)
        EXPECT_EQ(engine::Layers::LayerToName(layer), "") << layer;
    // An unknown name adds no bit to the mask and raises no error.
    EXPECT_EQ(engine::LayerMask::GetMask({"Ground"}), engine::LayerMask::Nothing());
    for (int a = 0; a < engine::Layers::kCount; ++a)
        EXPECT_EQ(engine::Layers::CollisionMask(a), engine::LayerMask::Everything()) << a;
    engine::Layers::Reset();
    EXPECT_EQ(engine::Layers::LayerToName(1), "");
}

TEST(PhysicsSettings, BadValuesNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Errors in a pair list carry the index of the pair. With Ground declared, pair 0 is good and
    // Nope puts the fault in pair 1; without a layers list Ground itself is unknown, so pair 0
    // fails.
    const Case cases[] = {
        {R"({"gravity": [0, "down", 0]})", "gravity"},
        {R"({"layers": ["A", "A"]})", "layers"},
        {R"({"layers": "Default"})", "layers"},
        {R"({"ignoreCollisions": [["Default"]]})", "ignoreCollisions[0]"},
        {R"({"layers": ["Default", "Ground"],
             "ignoreCollisions": [["Default", "Ground"], ["Default", "Nope"]]})",
         "ignoreCollisions[1]"},
        {R"({"ignoreCollisions": [["Default", "Ground"]]})", "ignoreCollisions[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto json = nlohmann::json::parse(c.json);
        try {
            PhysicsSettings::Read(engine::JsonReader(json, "Physics Settings.json"));
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.File(), "Physics Settings.json");
            EXPECT_EQ(e.Field(), c.field);
        }
    }
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

TEST(PhysicsSettings, AMalformedAssetFileIsReportedByName) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "velmora-physics-settings-test";
    std::filesystem::create_directories(root / "Resources");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it. Its gravity has two numbers where three are needed.
    std::ofstream(root / "Resources" / "Physics Settings.json") << R"({"gravity": [0, -9.81]})";
    const std::filesystem::path previous = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(root);
    engine::Resources::ClearCache();
    try {
        PhysicsSettings::Load();
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        // Searches for the name within File(), which leaves room for a path in front of it.
        EXPECT_NE(e.File().find("Physics Settings.json"), std::string::npos);
        EXPECT_EQ(e.Field(), "gravity");
    }
    engine::Resources::SetAssetsRoot(previous);
    engine::Resources::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velmora_test
