#include "velmora/levels/RaceReport.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

using corvane::PubSubManager;

void RaceReport::Awake() {
    PubSubManager::RegisterListener<RespawnUnitEvent>(this, &RaceReport::OnRespawnUnit);
}

void RaceReport::OnDestroy() {
    PubSubManager::UnregisterListener<RespawnUnitEvent>(this, &RaceReport::OnRespawnUnit);
}

void RaceReport::OnRespawnUnit(RespawnUnitEvent data) {
    if (data.UnitController)
        ++deaths[data.UnitController];
}

int RaceReport::Deaths(const UnitController* unit) const {
    auto it = deaths.find(unit);
    return it == deaths.end() ? 0 : it->second;
}

bool RaceReport::AllFinished() const {
    const auto& units = UIDistanceTraveledController::GetUnitsSortedList();
    if (static_cast<int>(units.size()) < expectedRacers)
        return false;
    for (const auto* u : units)
        if (!u->UpdatePositionBlocked())
            return false;
    return true;
}

void RaceReport::Update() {
    if (finishedNoted || !AllFinished())
        return;
    finishedNoted = true;
    if (quitWhenFinished)
        if (auto* app = engine::App::Current())
            app->Quit();
    if (continueWhenFinished)
        StartRoutine(ContinueToNextLevel());
}

engine::Routine RaceReport::ContinueToNextLevel() {
    co_await engine::RealSeconds(kContinueDelaySeconds);
    LoadLevelManager::LevelDone();
    LoadLevelManager::LoadNextLevel(false);
}

nlohmann::json RaceReport::ToJson() const {
    UIDistanceTraveledController::SortUnits();
    const auto& units = UIDistanceTraveledController::GetUnitsSortedList();
    nlohmann::json racers = nlohmann::json::array();
    int playerPlace = 0;
    bool playerFinished = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const UnitTraveledDataController* u = units[i];
        const int place = static_cast<int>(i) + 1;
        const auto* unit = u->GetNode().GetComponent<UnitController>();
        if (u->IsPlayer()) {
            playerPlace = place;
            playerFinished = u->UpdatePositionBlocked();
        }
        racers.push_back({{"name", u->UnitName()},
                          {"player", u->IsPlayer()},
                          {"finished", u->UpdatePositionBlocked()},
                          {"place", place},
                          {"points", u->AmountPointsCollected()},
                          {"multiplier", u->BonusType()},
                          {"deaths", Deaths(unit)}});
    }
    nlohmann::json level = {{"level", buildIndex}, {"stage", LoadLevelManager::CurrentStage()}};
    if (playerFinished)
        level["result"] = playerPlace <= 3 ? "win" : "lose";
    if (playerPlace > 0)
        level["player_place"] = playerPlace;
    level["racers"] = std::move(racers);
    return level;
}

}  // namespace velmora
