// Templates wire every reference their components need: the shipped ones say nothing, and a
// mis-wired one says so once, naming component, node and field, and still plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "velmora/game/VelmoraMain.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/enemy/EnemyController.h"

namespace velmora::test {
namespace {

constexpr const char* kMissing = "is missing its configured";

TEST(TemplateWiring, EveryShippedLevelSceneIsFullyWired) {
    engine::App app;
    app.Scenes().SetBuildList(LevelScenes::BuildList(VELMORA_DEFAULT_ASSETS_DIR));
    engine::LogCapture log;
    for (int index = 1; index <= LevelScenes::LevelCount(); ++index) {
        app.Scenes().LoadSceneImmediate(index);
        for (int i = 0; i < 10; ++i)
            app.Tick(app.FrameStep());
    }
    EXPECT_EQ(log.CountContaining(kMissing), 0u)
        << (log.Lines().empty() ? "" : log.Lines().front());
}

// Menus, fades, results rows and racers are made while the loop plays.
TEST(TemplateWiring, TheWholeLoopPlaysWithoutAMissingReference) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("velmora_wiring_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 2;
    options.seed = 4;
    options.saveDir = dir.string();
    engine::LogCapture log;
    EXPECT_EQ(RunGame(options, nullptr), 0);
    EXPECT_EQ(log.CountContaining(kMissing), 0u)
        << (log.Lines().empty() ? "" : log.Lines().front());
    std::filesystem::remove_all(dir);
}

TEST(TemplateWiring, AMisWiredRacerSaysSoOnceAndStillRuns) {
    RaceFixture race;
    race.Platform("Roof", -5.0f, 80.0f);
    engine::LogCapture log;
    // A bot's template that leaves out a reference it sets after building: the animator,
    // made on the model after the animations controller.
    engine::Node* n = engine::Instantiate(
        [](engine::Node& root) {
            RacerPrefabs::BuildEnemy(root);
            root.GetComponent<UnitAnimationsController>()->anim = nullptr;
        },
        "Bot", nullptr, {0.0f, 0.0f, 0.0f});
    race.Seconds(0.5);
    race.CountdownDone();
    race.Seconds(3.0);

    EXPECT_EQ(log.CountContaining(kMissing), 1u) << "once, not once a frame";
    EXPECT_EQ(log.CountContaining("EnemyAnimationsController on \"Bot\" is missing its "
                                  "configured field anim"),
              1u);
    // Without its animator, the bot still drives down the roof.
    auto* bot = n->GetComponent<EnemyController>();
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->IsMovingForward());
    EXPECT_GT(n->Position().z, 3.0f);
}

}  // namespace
}  // namespace velmora::test
