#include "velmora/course/platforms/FinishPlatform.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "velmora/course/platforms/FinishSpawnPoints.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/events/RespawnUnitsOnFinishEvent.h"
#include "velmora/standings/UIDistanceTraveledController.h"

namespace velmora {

using corvane::PubSubManager;

void FinishPlatform::InitData() {
    PlatformBase::InitData();
    Own(PubSubManager::Connect<RespawnUnitsOnFinishEvent>(this,
                                                          &FinishPlatform::RespawnUnitsOnFinish));
    UIDistanceTraveledController::FinishPlatformPosition = GetNode().Position();
    trampolineControllersArray.clear();
    finishSpawnPointsArray.clear();
    if (trampolinesControllersContainer)
        trampolineControllersArray =
            trampolinesControllersContainer->GetComponentsInChildren<TrampolineController>();
    if (pointsContainer)
        finishSpawnPointsArray = pointsContainer->GetComponentsInChildren<FinishSpawnPoints>();
    currentSpawnPointIndex = 0;
}

void FinishPlatform::Start() {
    StartRoutine(StartCheckPlayerDistance());
}

// Polls every 0.2 s, so the reveal can trail the moment minDistance is reached by about that long.
// The check comes before the first wait.
engine::Routine FinishPlatform::StartCheckPlayerDistance() {
    // Only the player's progress counts.
    while (!(minDistance <= UIDistanceTraveledController::PlayerDistanceTraveled()))
        co_await engine::Seconds(waitToUpdatePlayerDistance);
    revealStarted = true;
    StartRoutine(ActivateAllWinMultipliers());
}

engine::Routine FinishPlatform::ActivateAllWinMultipliers() {
    const std::size_t n = trampolineControllersArray.size();
    if (n == 0)
        co_return;
    trampolineControllersArray[0]->ActivateWinMultiplier();
    // Counts how many more trampolines may light up before the next pause. With seven, index 0
    // lights at once, 1 and 2 after one pause, 3 to 5 after a second, and 6 after a third.
    int credit = 2;
    co_await engine::Seconds(waitToActivateMultiplier);
    for (std::size_t i = 1; i < n; ++i) {
        if (credit > 0) {
            --credit;
        } else {
            credit = 2;
            co_await engine::Seconds(waitToActivateMultiplier);
        }
        trampolineControllersArray[i]->ActivateWinMultiplier();
    }
}

void FinishPlatform::RespawnUnitsOnFinish(RespawnUnitsOnFinishEvent data) {
    if (finishSpawnPointsArray.empty() || !data.unitTransform)
        return;
    engine::Node& point =
        finishSpawnPointsArray[static_cast<std::size_t>(currentSpawnPointIndex)]->GetNode();
    data.unitTransform->SetPosition(point.Position());
    data.unitTransform->SetEulerAngles(point.EulerAngles());
    // Runs after the move, so the callback finds the unit already on its spot.
    if (data.OnUnitFinishRespawn)
        data.OnUnitFinishRespawn();
    // Advances only after a served request and wraps round: three spots are used as 0, 1, 2, 0, so
    // a fourth unit shares the first spot.
    currentSpawnPointIndex =
        (currentSpawnPointIndex + 1) % static_cast<int>(finishSpawnPointsArray.size());
}

}  // namespace velmora
