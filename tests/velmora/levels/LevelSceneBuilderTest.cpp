/*
 * Loads the shipped level scenes one after another in a single app and compares each with the
 * level data it was built from. For an index, the data comes from LevelScenes, the scene is loaded
 * at once and ticked for one frame, and its components are then looked up by type. Platforms,
 * finish trampolines and racers are held against the data, while the camera is held against the
 * player that SpawnUnitsManager publishes.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/course/platforms/FinishPlatform.h"
#include "velmora/course/platforms/PlatformBase.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/course/spawning/UnitsRespawnManager.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/levels/LevelSceneBuilder.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {
namespace {

// Each shipped level scene holds its file's course, in order, and its field of racers.
TEST(LevelSceneBuilder, ScenesHoldTheirFilesCourseAndField) {
    engine::App app;
    app.Scenes().SetBuildList(LevelScenes::BuildList(VELMORA_DEFAULT_ASSETS_DIR));
    for (int index = 1; index <= LevelScenes::LevelCount(); ++index) {
        SCOPED_TRACE(index);
        // Level numbers start at 1 and are also the build indices, so the same index picks both
        // the data and the scene.
        const LevelData& level = *LevelScenes::Level(index);
        app.Scenes().LoadSceneImmediate(index);
        app.Tick(app.FrameStep());
        engine::Scene& scene = app.Scenes().ActiveScene();

        const auto platforms = scene.FindComponents<PlatformBase>();
        // The sizes must agree before the loop, which uses one index for both lists; a mismatch
        // ends the test here instead of reading past the shorter one.
        ASSERT_EQ(platforms.size(), level.platforms.size());
        for (std::size_t i = 0; i < platforms.size(); ++i) {
            EXPECT_EQ(platforms[i]->PlatformIndex(), static_cast<int>(i));
            EXPECT_EQ(platforms[i]->Type(), level.platforms[i].type);
            EXPECT_NEAR(
                glm::distance(platforms[i]->GetNode().Position(), level.platforms[i].position),
                0.0f, 1e-4f);
        }
        const auto finishes = scene.FindComponents<FinishPlatform>();
        ASSERT_EQ(finishes.size(), 1u);
        ASSERT_EQ(finishes[0]->Trampolines().size(), level.Finish().trampolines.size());
        for (std::size_t i = 0; i < level.Finish().trampolines.size(); ++i)
            EXPECT_EQ(finishes[0]->Trampolines()[i]->BonusType(),
                      level.Finish().trampolines[i].winMultiplier);

        // The level data counts only the enemies, so the player adds one: 5 enemies mean 6
        // controllers.
        EXPECT_EQ(scene.FindComponents<UnitController>().size(),
                  static_cast<std::size_t>(level.amountEnemies + 1));
        engine::Node* player = SpawnUnitsManager::PlayerTransform.Get();
        ASSERT_NE(player, nullptr);
        const auto cameras = scene.FindComponents<CameraFollowController>();
        ASSERT_EQ(cameras.size(), 1u);
        // The rig waits where the player starts.
        EXPECT_LT(glm::distance(cameras[0]->GetNode().Position(), player->Position()), 1.5f);
    }
}

}  // namespace
}  // namespace velmora
