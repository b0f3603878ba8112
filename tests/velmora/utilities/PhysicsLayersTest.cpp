/*
 * Checks the physics layers the game relies on, first in the shipped settings and then through
 * launches that must fail. The fixture gives each test its own copy of the assets, the test
 * damages the settings in that copy, and Launch runs the game headless on it and returns the
 * DataError for inspection. A launch changes process-wide state, so the fixture's destructor
 * restores it.
 */
#include "velmora/utilities/PhysicsLayers.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "velmora/game/VelmoraMain.h"
#include "velmora/managers/GameManagers.h"

namespace velmora {
namespace {

using engine::Layers;

TEST(PhysicsLayers, TheShippedSettingsNameEveryGameLayerAndKeepUnitsOffGatesAndBalls) {
    engine::App app;
    EXPECT_NO_THROW(PhysicsLayers::RequireNamed());
    // Layers are looked up by name, so their numbers in the settings may change without touching
    // this test.
    const int unit = Layers::NameToLayer(PhysicsLayers::Unit);
    EXPECT_FALSE(Layers::Collides(unit, Layers::NameToLayer(PhysicsLayers::IgnoreUnit)));
    EXPECT_FALSE(Layers::Collides(unit, Layers::NameToLayer(PhysicsLayers::UnitBall)));
    EXPECT_TRUE(Layers::Collides(unit, Layers::NameToLayer(PhysicsLayers::Ground)));
    EXPECT_TRUE(Layers::Collides(unit, Layers::NameToLayer(PhysicsLayers::Obstacle)));
    EXPECT_TRUE(Layers::Collides(unit, unit));
}

// The whole shipped assets folder with its physics settings changed, launched as the
// executable launches it.
class PhysicsLayersLaunchTest : public ::testing::Test {
  protected:
    PhysicsLayersLaunchTest() {
        // The process id keeps test processes running side by side apart; remove_all clears a
        // folder left behind under the same id.
        root = std::filesystem::temp_directory_path() /
               ("velmora-layers-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(VELMORA_DEFAULT_ASSETS_DIR, root / "assets",
                              std::filesystem::copy_options::recursive);
    }
    ~PhysicsLayersLaunchTest() override {
        // Static state, asset root and cache are put back before the folder is deleted, so later
        // tests in this process do not go on working from the scratch copy.
        GameManagers::ResetStaticState();
        engine::Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR);
        engine::Resources::ClearCache();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path Settings() const {
        return root / "assets" / "Resources" / "Physics Settings.json";
    }
    // The error of the launch; fails the test when the launch goes through.
    engine::DataError Launch() {
        LaunchOptions options;
        options.headless = true;
        // Bounds the run, so a launch that unexpectedly succeeds ends soon and reaches the failure
        // below.
        options.maxSeconds = 0.1;
        options.assetsDir = (root / "assets").string();
        options.saveDir = (root / "save").string();
        try {
            RunGame(options, nullptr);
        } catch (const engine::DataError& e) {
            return e;
        }
        // ADD_FAILURE does not leave the function, so an empty error is returned, which the
        // caller's checks then reject as well.
        ADD_FAILURE() << "launched";
        return engine::DataError("", "", "");
    }
    std::filesystem::path root;
};

TEST_F(PhysicsLayersLaunchTest, SettingsWithoutAGameLayerStopTheLaunchNamingFileFieldAndLayer) {
    // The third entry is left blank and Obstacle appears nowhere, while the other names stay. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // launch reads it.
    std::ofstream(Settings(), std::ios::trunc)
        << R"({"layers": ["Default", "Ground", "", "Ignore Unit", "Unit", "UnitBall"]})";
    const engine::DataError e = Launch();
    EXPECT_NE(e.File().find("Physics Settings.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.Field(), "layers");
    EXPECT_NE(std::string(e.what()).find("\"Obstacle\""), std::string::npos) << e.what();
}

TEST_F(PhysicsLayersLaunchTest, MissingSettingsStopTheLaunchNamingTheFile) {
    std::filesystem::remove(Settings());
    const engine::DataError e = Launch();
    EXPECT_NE(e.File().find("Physics Settings.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
}

}  // namespace
}  // namespace velmora
