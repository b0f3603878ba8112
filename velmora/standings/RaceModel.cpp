#include "velmora/standings/RaceModel.h"

#include <algorithm>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/standings/UnitTraveledDataController.h"

namespace velmora {

using corvane::PubSubManager;

namespace {
engine::Ref<RaceModel>& CurrentRef() {
    static engine::Ref<RaceModel> current;
    return current;
}
}  // namespace

RaceModel* RaceModel::Current() {
    return CurrentRef().Get();
}

RaceModel& RaceModel::Get() {
    if (RaceModel* m = Current())
        return *m;
    engine::Node* node = engine::SceneManager::Get().CreateNode("Race Model");
    auto* model = node->AddComponent<RaceModel>();
    // A node made inside a build scope wakes later; the race must be readable now.
    CurrentRef() = model;
    return *model;
}

void RaceModel::Awake() {
    CurrentRef() = this;
    Own(PubSubManager::Connect<RespawnUnitEvent>(this, &RaceModel::OnRespawnUnit));
}

void RaceModel::OnDestroy() {
    if (CurrentRef().Get() == this)
        CurrentRef().Reset();
}

// fieldSize and the respawn listener are left alone, so the model can take a new field straight
// away.
void RaceModel::Clear() {
    units_.clear();
    finishOrder_.clear();
    player_ = nullptr;
    deaths_.clear();
    amountOverride_ = -1;
}

void RaceModel::Register(UnitTraveledDataController* unit) {
    // A racer listed twice would take two places in the standings, so repeats are dropped along
    // with null.
    if (!unit || std::find(units_.begin(), units_.end(), unit) != units_.end())
        return;
    if (!player_ && unit->IsPlayer())
        player_ = unit;
    units_.push_back(unit);
    // Room for every registered racer to finish and be knocked out, made with the field.
    finishOrder_.reserve(units_.size());
    deaths_.reserve(units_.size());
}

// Removes the pointer from every list that holds it. Later finishers move up: with arrivals 0, 1,
// 2, removing 1 turns 2 into 1. Knock-out counts stay, as they are keyed by UnitController.
void RaceModel::Unregister(UnitTraveledDataController* unit) {
    std::erase(units_, unit);
    std::erase(finishOrder_, unit);
    if (player_ == unit)
        player_ = nullptr;
}

int RaceModel::ArrivalOf(const UnitTraveledDataController* unit) const {
    auto it = std::find(finishOrder_.begin(), finishOrder_.end(), unit);
    return it == finishOrder_.end() ? -1 : static_cast<int>(it - finishOrder_.begin());
}

int RaceModel::NoteFinished(UnitTraveledDataController* unit) {
    // Reporting the same racer again returns its first arrival, so AmountOnFinish counts each
    // finisher once.
    if (const int known = ArrivalOf(unit); known >= 0)
        return known;
    finishOrder_.push_back(unit);
    return static_cast<int>(finishOrder_.size()) - 1;
}

int RaceModel::Sort() {
    // Finishers by arrival, whatever their frozen keys say: with a large field the keys
    // of late finishers can fall below a racer still on the finish roof.
    std::sort(units_.begin(), units_.end(),
              [this](const UnitTraveledDataController* a, const UnitTraveledDataController* b) {
                  const int fa = ArrivalOf(a);
                  const int fb = ArrivalOf(b);
                  if (fa >= 0 || fb >= 0) {
                      // With just one of the two finished, that one goes ahead; two finishers
                      // compare by arrival and two runners by CompareTo, where a negative result
                      // means a is ahead.
                      if (fa < 0 || fb < 0)
                          return fa >= 0;
                      return fa < fb;
                  }
                  return a->CompareTo(*b) < 0;
              });
    // The count lowers every PlaceOrder alike: with four racers and two finished, the orders
    // written are 4, 3, 2, 1.
    const int finished = amountOverride_ >= 0 ? amountOverride_ : AmountOnFinish();
    int player = -1;
    for (int i = 0; i < static_cast<int>(units_.size()); ++i) {
        UnitTraveledDataController* unit = units_[static_cast<std::size_t>(i)];
        // The constant stays 6 whatever the field: it only spaces the frozen keys.
        unit->SetPlaceOrder(6 - i - finished);
        if (unit == player_)
            player = i;
        unit->SetTraveledPlace(i);
    }
    return player;
}

// Reads the order as it stands, so before the first Sort this is the player's position in order of
// registration.
int RaceModel::PlayerPlace() const {
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (units_[i] == player_)
            return static_cast<int>(i) + 1;
    return 0;
}

bool RaceModel::AllFinished() const {
    const std::size_t field = fieldSize > 0 ? static_cast<std::size_t>(fieldSize) : units_.size();
    // An empty field has to be refused here, since all_of is true for an empty list. With
    // fieldSize 6 and five racers registered the answer is also false, even if all five are done.
    if (units_.empty() || units_.size() < field)
        return false;
    return std::all_of(units_.begin(), units_.end(), [](const UnitTraveledDataController* u) {
        return u->UpdatePositionBlocked();
    });
}

void RaceModel::OnRespawnUnit(RespawnUnitEvent data) {
    if (!data.UnitController)
        return;
    for (auto& [unit, count] : deaths_)
        if (unit == data.UnitController) {
            ++count;
            return;
        }
    deaths_.emplace_back(data.UnitController, 1);
}

int RaceModel::Deaths(const UnitController* unit) const {
    for (const auto& [known, count] : deaths_)
        if (known == unit)
            return count;
    return 0;
}

}  // namespace velmora
