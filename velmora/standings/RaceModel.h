#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace velmora {

class UnitController;
class UnitTraveledDataController;
struct RespawnUnitEvent;

// The one record of the current level's race: who runs, in what order they stand, who
// has finished and in what order, and how often each was knocked out. The HUD, the
// racers' labels, the results screen and the run report all read it; only the HUD's
// standings pass reorders it, so reading never changes what another reader sees.
class RaceModel : public engine::Component {
  public:
    // Racers the level lines up (player and bots); 0 until the level says.
    int fieldSize = 0;

    // The model of the scene being played; null between scenes.
    static RaceModel* Current();
    // The current model, made on demand in the active scene for scenes built without one.
    static RaceModel& Get();

    void Register(UnitTraveledDataController* unit);
    void Unregister(UnitTraveledDataController* unit);

    // Standings in the order of the last Sort().
    const std::vector<UnitTraveledDataController*>& Standings() const { return units_; }
    UnitTraveledDataController* Player() const { return player_; }
    // 1-based place of the player in the last order; 0 without a player.
    int PlayerPlace() const;

    // Orders the field: finished racers first, in the order they finished, then the rest
    // by their ranking key, furthest first. Writes each racer's PlaceOrder and place.
    // Returns the player's 0-based place (-1 without a player).
    int Sort();

    // A racer's key was frozen at the finish; returns its 0-based arrival.
    int NoteFinished(UnitTraveledDataController* unit);
    int AmountOnFinish() const { return static_cast<int>(finishOrder_.size()); }
    // Only for tests that set the count the sort writes into PlaceOrder.
    void SetAmountOnFinishForTest(int amount) { amountOverride_ = amount; }
    const std::vector<UnitTraveledDataController*>& FinishOrder() const { return finishOrder_; }
    // Every racer of the field has finished.
    bool AllFinished() const;

    int Deaths(const UnitController* unit) const;

    void Clear();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnRespawnUnit(RespawnUnitEvent data);
    int ArrivalOf(const UnitTraveledDataController* unit) const;

    std::vector<UnitTraveledDataController*> units_;
    std::vector<UnitTraveledDataController*> finishOrder_;
    UnitTraveledDataController* player_ = nullptr;
    // Knock-outs per racer, in order of the first; few racers, so a list.
    std::vector<std::pair<const UnitController*, int>> deaths_;
    int amountOverride_ = -1;
};

}  // namespace velmora
