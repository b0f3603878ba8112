#include "velmora/levels/LevelRun.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "velmora/levels/AutoPlayer.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/levels/RaceReport.h"
#include "velmora/levels/RaceStarter.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/skins/SkinsManager.h"

namespace velmora {

namespace {
struct RunState {
    LaunchOptions options;
    LevelRun::Records records = LevelRun::Records::LevelNumbers;
    engine::Ref<RaceReport> report;
    // A level's report is a tree of some 20 KB; its compact text is a tenth of that, and a
    // run without a report keeps only the level's number.
    std::vector<int> finishedNumbers;
    std::vector<std::string> finishedReports;
    // The level just left, until the next one has loaded and its timeline is complete.
    std::optional<nlohmann::json> lastFinished;
    nlohmann::json purchases = nlohmann::json::array();
    int continues = 0;
    // The run's subscriptions, ended by End (or by the next Begin's fresh state).
    engine::ConnectionSet connections;
};
RunState& S() {
    static RunState s;
    return s;
}

// A level that is left behind keeps its report, read while its racers still exist.
void OnSceneUnloading(engine::Scene&) {
    RunState& s = S();
    if (RaceReport* old = s.report.Get()) {
        s.finishedNumbers.push_back(old->buildIndex);
        if (s.records == LevelRun::Records::FullReports)
            s.lastFinished = old->ToJson();
    }
    s.report.Reset();
}

void OnSceneLoaded(engine::Scene& scene) {
    RunState& s = S();
    if (s.lastFinished) {
        auto& last = *s.lastFinished;
        if (last.contains("timeline"))
            last["timeline"].push_back(
                {{"t", std::round(engine::Time::UnscaledTime() * 1000.0) / 1000.0},
                 {"step", "next_level_loaded"}});
        s.finishedReports.push_back(last.dump());
        s.lastFinished.reset();
    }
    const LevelData* level = LevelScenes::Level(scene.BuildIndex());
    if (!level)
        return;
    engine::Node* node = scene.CreateNode("Race Run");
    auto* report = node->AddComponent<RaceReport>();
    report->buildIndex = scene.BuildIndex();
    report->quitWhenFinished = s.options.race && s.options.headless;
    s.report = report;
    RaceStarter* starter = s.options.race ? node->AddComponent<RaceStarter>() : nullptr;
    if (s.options.autoplay) {
        auto* autoplay = node->AddComponent<AutoPlayer>();
        autoplay->level = level;
        autoplay->starter = starter;
        autoplay->style = s.options.autoplayStyle;
        autoplay->playResults = !(s.options.race && s.options.headless);
    }
}

// --levels K: the run ends once the K-th level's continue has paid and saved.
void OnContinue() {
    RunState& s = S();
    ++s.continues;
    // With --levels 3 the first two continues go on and the third quits. Without the option the
    // count never ends the run.
    if (s.options.levels && s.continues >= *s.options.levels)
        if (auto* app = engine::App::Current())
            app->Quit();
}
void OnSkinPurchased(int skinId) {
    const auto& list = SkinsManager::SkinDataList();
    // The id doubles as an index into the list, so one outside it is ignored.
    if (skinId < 0 || skinId >= static_cast<int>(list.size()))
        return;
    const SkinData& d = list[static_cast<std::size_t>(skinId)];
    S().purchases.push_back({{"skin", d.SkinName()},
                             {"price", d.SkinPrice()},
                             {"stage", LoadLevelManager::CurrentStage()}});
}
}  // namespace

void LevelRun::Begin(engine::App& app, const LaunchOptions& options, Records records) {
    RunState& s = S();
    s = RunState{};
    s.options = options;
    s.records = records;
    s.connections += app.Scenes().sceneLoaded.Connect(&OnSceneLoaded);
    s.connections += app.Scenes().sceneUnloading.Connect(&OnSceneUnloading);
    s.connections += StartGameStateManager::StartFadeIn().Connect(&OnContinue);
    s.connections += SkinsManager::OnSkinPurchased().Connect(&OnSkinPurchased);
    if (!options.level)
        return;
    const int n = LevelScenes::LevelCount();
    if (*options.level > n)
        throw engine::DataError("--level " + std::to_string(*options.level), "",
                                "names no level; this build has levels 1 to " + std::to_string(n));
    // Through the level manager, as any level load: the saved level is the one played, so
    // the next pick moves on from it.
    LoadLevelManager::SetCurrentLevelIndex(*options.level);
    LoadLevelManager::LoadNextLevel(false);
}

nlohmann::json LevelRun::Levels() {
    RunState& s = S();
    nlohmann::json levels = nlohmann::json::array();
    if (s.records == Records::FullReports) {
        for (const std::string& text : s.finishedReports)
            levels.push_back(nlohmann::json::parse(text));
        if (s.lastFinished)
            levels.push_back(*s.lastFinished);
        if (RaceReport* r = s.report.Get())
            levels.push_back(r->ToJson());
    } else {
        for (int n : s.finishedNumbers)
            levels.push_back({{"level", n}});
        if (RaceReport* r = s.report.Get())
            levels.push_back({{"level", r->buildIndex}});
    }
    return levels;
}

std::size_t LevelRun::KeptBytes() {
    const RunState& s = S();
    std::size_t bytes = s.finishedNumbers.capacity() * sizeof(int) +
                        s.finishedReports.capacity() * sizeof(std::string);
    for (const std::string& text : s.finishedReports)
        bytes += text.capacity();
    return bytes;
}

const char* LevelRun::CurrentStep() {
    const RaceReport* report = S().report.Get();
    return report ? report->LastStep() : "";
}

nlohmann::json LevelRun::Purchases() {
    return S().purchases;
}

void LevelRun::End() {
    S().connections.Clear();
}

}  // namespace velmora
