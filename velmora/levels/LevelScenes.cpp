#include "velmora/levels/LevelScenes.h"

#include <future>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "velmora/levels/LevelBuildList.h"
#include "velmora/levels/LevelChecker.h"
#include "velmora/levels/LevelFile.h"
#include "velmora/levels/LevelSceneBuilder.h"
#include "velmora/managers/LoadSceneInBoot.h"
#include "velmora/skins/SkinsManager.h"

namespace velmora {

namespace {
std::vector<std::shared_ptr<const LevelData>>& Loaded() {
    static std::vector<std::shared_ptr<const LevelData>> levels;
    return levels;
}
}  // namespace

std::vector<engine::SceneDefinition> LevelScenes::BuildList(
    const std::filesystem::path& assetsDir) {
    auto& loaded = Loaded();
    loaded.clear();
    std::vector<engine::SceneDefinition> scenes;
    scenes.push_back({"Boot", [](engine::Scene& scene) {
                          scene.CreateNode("Load Scene In Boot")->AddComponent<LoadSceneInBoot>();
                      }});
    // Counted in the assets being listed, which need not be the ones the app has opened yet.
    const int skins = SkinsManager::CatalogueSizeIn(assetsDir);
    // The files are independent: each is read and checked on a thread of its own, where
    // the platform has threads, and the results are taken in build-list order, so the
    // first bad level is still the one named.
    const auto policy = engine::platform::UsableProcessors() > 1
                            ? std::launch::async | std::launch::deferred
                            : std::launch::deferred;
    std::vector<std::future<std::shared_ptr<const LevelData>>> reads;
    for (const auto& file : LevelBuildList::Load(assetsDir / "levels"))
        reads.push_back(std::async(policy, [file, skins] {
            auto level = std::make_shared<const LevelData>(LevelFile::Load(file));
            LevelChecker::Require(*level, skins);
            return level;
        }));
    for (auto& read : reads) {
        std::shared_ptr<const LevelData> level = read.get();
        loaded.push_back(level);
        scenes.push_back({level->name, [level](engine::Scene& scene) {
                              LevelSceneBuilder::Build(scene, *level);
                          }});
    }
    return scenes;
}

const LevelData* LevelScenes::Level(int buildIndex) {
    const auto& loaded = Loaded();
    if (buildIndex < 1 || buildIndex > static_cast<int>(loaded.size()))
        return nullptr;
    return loaded[static_cast<std::size_t>(buildIndex - 1)].get();
}

int LevelScenes::LevelCount() {
    return static_cast<int>(Loaded().size());
}

}  // namespace velmora
