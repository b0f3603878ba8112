// What the level builder merges for drawing is what stays put: over a whole race of every
// shipped level, with the presentation on (hit flashes, fades, label layout), no merged
// renderer moves, hides, fades or goes away.
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Registry.h"
#include "engine/render/StaticBatch.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelSceneBuilder.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"

namespace velmora {
namespace {

struct Merged {
    engine::Ref<engine::MeshRenderer> renderer;
    std::string name;
    glm::mat4 world{1.0f};
};

TEST(StaticBatchLevel, MergedCoursePartsStayPutForAWholeRace) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora_static_batch_" + std::to_string(::getpid()));
    LevelScenes::BuildList(VELMORA_DEFAULT_ASSETS_DIR);
    const int levels = LevelScenes::LevelCount();
    ASSERT_GE(levels, 4);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::filesystem::remove_all(dir);
        engine::AppConfig config;
        config.seed = 1;
        config.saveDir = dir;
        engine::App app(config);
        ASSERT_TRUE(engine::App::Presents());
        LaunchOptions options;
        options.level = level;
        options.seed = 1;
        options.race = true;
        options.autoplay = true;
        options.headless = true;  // the app draws nothing, but presents (above)
        GameManagers::Launch(app, LevelScenes::BuildList(app.Config().assetsDir));
        LevelRun::Begin(app, options);
        // The level loads, wakes and starts; the batches are made as it starts.
        for (int i = 0; i < 5; ++i)
            app.Tick(app.FrameStep());

        std::vector<Merged> merged;
        for (const engine::StaticBatch* b : engine::Registry<engine::StaticBatch>::Items())
            for (engine::MeshRenderer* r : b->Parts())
                merged.push_back({r, r->GetNode().Name(), r->GetNode().LocalToWorld()});
        // The course and the city are most of what is drawn.
        EXPECT_GT(merged.size(), 150u);

        while (app.SimulatedSeconds() < 150.0 && !app.QuitRequested()) {
            app.Tick(app.FrameStep());
            engine::StaticBatch::RefreshAll();  // as each drawn frame does
        }
        EXPECT_TRUE(app.QuitRequested()) << "the race did not end";
        for (const Merged& m : merged) {
            SCOPED_TRACE(m.name);
            const engine::MeshRenderer* r = m.renderer.Get();
            ASSERT_NE(r, nullptr) << "destroyed";
            EXPECT_TRUE(r->IsActiveAndEnabled()) << "hidden";
            EXPECT_GE(r->Alpha(), 0.999f) << "faded";
            EXPECT_EQ(r->GetNode().LocalToWorld(), m.world) << "moved";
        }
        app.NotifyQuit();
        LevelRun::End();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmora
