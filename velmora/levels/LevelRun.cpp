#include "velmora/levels/LevelRun.h"

#include <string>

#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "velmora/levels/AutoPlayer.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/levels/RaceReport.h"
#include "velmora/levels/RaceStarter.h"

namespace velmora {

namespace {
struct RunState {
    engine::LaunchOptions options;
    engine::Ref<RaceReport> report;
    nlohmann::json finishedLevels = nlohmann::json::array();
    bool attached = false;
};
RunState& S() {
    static RunState s;
    return s;
}

// A level that is left behind keeps its report, read while its racers still exist.
void OnSceneUnloading(engine::Scene&) {
    RunState& s = S();
    if (RaceReport* old = s.report.Get())
        s.finishedLevels.push_back(old->ToJson());
    s.report.Reset();
}

void OnSceneLoaded(engine::Scene& scene) {
    RunState& s = S();
    const LevelData* level = LevelScenes::Level(scene.BuildIndex());
    if (!level)
        return;
    engine::Node* node = scene.CreateNode("Race Run");
    auto* report = node->AddComponent<RaceReport>();
    report->buildIndex = scene.BuildIndex();
    report->quitWhenFinished = s.options.race && s.options.headless;
    s.report = report;
    if (!s.options.race)
        return;
    auto* starter = node->AddComponent<RaceStarter>();
    if (s.options.autoplay) {
        auto* autoplay = node->AddComponent<AutoPlayer>();
        autoplay->level = level;
        autoplay->starter = starter;
    }
}
}  // namespace

void LevelRun::Begin(engine::App& app, const engine::LaunchOptions& options) {
    RunState& s = S();
    s = RunState{};
    s.options = options;
    app.Scenes().sceneLoaded.Add(&OnSceneLoaded);
    app.Scenes().sceneUnloading.Add(&OnSceneUnloading);
    s.attached = true;
    if (!options.level)
        return;
    const int n = LevelScenes::LevelCount();
    if (*options.level > n)
        throw engine::DataError("--level " + std::to_string(*options.level), "",
                                "names no level; this build has levels 1 to " + std::to_string(n));
    app.Scenes().LoadSceneImmediate(*options.level);
}

nlohmann::json LevelRun::Levels() {
    RunState& s = S();
    nlohmann::json levels = s.finishedLevels;
    if (RaceReport* r = s.report.Get())
        levels.push_back(r->ToJson());
    return levels;
}

void LevelRun::End() {
    RunState& s = S();
    if (s.attached)
        if (auto* m = engine::SceneManager::Current()) {
            m->sceneLoaded.Remove(&OnSceneLoaded);
            m->sceneUnloading.Remove(&OnSceneUnloading);
        }
    s.attached = false;
}

}  // namespace velmora
