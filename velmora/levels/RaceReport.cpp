#include "velmora/levels/RaceReport.h"

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

bool RaceReport::AllFinished() const {
    const RaceModel* model = RaceModel::Current();
    return model && model->AllFinished();
}

void RaceReport::Update() {
    if (finishedNoted || !AllFinished())
        return;
    finishedNoted = true;
    if (quitWhenFinished)
        if (auto* app = engine::App::Current())
            app->Quit();
}

nlohmann::json RaceReport::ToJson() const {
    // The standings as the last sort left them: the order the player saw.
    const RaceModel* model = RaceModel::Current();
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
                          {"deaths", model ? model->Deaths(unit) : 0}});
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
