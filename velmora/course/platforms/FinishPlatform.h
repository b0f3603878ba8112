#pragma once

#include <utility>
#include <vector>

#include "engine/core/Required.h"
#include "engine/core/Routine.h"
#include "velmora/course/platforms/PlatformBase.h"

namespace velmora {

class FinishSpawnPoints;
class TrampolineController;
struct RespawnUnitsOnFinishEvent;

// What the finish rooftop is built with besides a rooftop's references: its row of
// trampolines and the spots scored bots stand on.
struct FinishPlatformRefs {
    engine::Required<engine::Node*> trampolinesControllersContainer;
    engine::Required<engine::Node*> pointsContainer;
};

// The end of the course: reveals the win multipliers once the player is close, and
// stands bots that have scored on its finish spots in turn.
class FinishPlatform : public PlatformBase, public FinishPlatformRefs {
  public:
    using Refs = FinishPlatformRefs;
    FinishPlatform(PlatformRefs platform, Refs refs)
        : PlatformBase(PlatformType::Finish, std::move(platform)), Refs(std::move(refs)) {}

    float minDistance = 0.8f;

    const std::vector<TrampolineController*>& Trampolines() const {
        return trampolineControllersArray;
    }
    const std::vector<FinishSpawnPoints*>& FinishPoints() const { return finishSpawnPointsArray; }
    int CurrentSpawnPointIndex() const { return currentSpawnPointIndex; }
    bool MultipliersRevealed() const { return revealStarted; }

    void Start() override;

  protected:
    void InitData() override;

  private:
    engine::Routine StartCheckPlayerDistance();
    engine::Routine ActivateAllWinMultipliers();
    void RespawnUnitsOnFinish(RespawnUnitsOnFinishEvent data);

    int currentSpawnPointIndex = 0;
    std::vector<TrampolineController*> trampolineControllersArray;
    std::vector<FinishSpawnPoints*> finishSpawnPointsArray;
    double waitToUpdatePlayerDistance = 0.2;
    double waitToActivateMultiplier = 0.1;
    bool revealStarted = false;
};

}  // namespace velmora
