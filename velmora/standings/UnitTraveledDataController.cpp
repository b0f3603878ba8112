#include "velmora/standings/UnitTraveledDataController.h"

#include <cmath>

#include "engine/core/Node.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/names/UnitsNamesManager.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UIDistanceTraveledController.h"

namespace velmora {

float UnitTraveledDataController::ZValuePosition() const {
    return updatePositionBlocked ? zSavedPositionValue : GetNode().Position().z;
}

int UnitTraveledDataController::CompareTo(const UnitTraveledDataController& other) const {
    const float a = ZValuePosition();
    const float b = other.ZValuePosition();
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    int order = 0;
    if (aNan || bNan) {
        // Two NaN keys count as equal and a single one as smaller. With plain < and > a NaN would
        // look equal to every key, which is not a consistent order for a sort.
        order = aNan == bNan ? 0 : (aNan ? -1 : 1);
    } else {
        order = a < b ? -1 : (a > b ? 1 : 0);
    }
    // Keys 50 and 30 give order 1 and return -1, so the racer at 50 sorts first.
    return -order;
}

void UnitTraveledDataController::Awake() {
    if (isPlayer) {
        Own(PlayerNameUpdateManager::OnPlayerNameChanged.Connect(
            this, &UnitTraveledDataController::OnPlayerNameChanged));
    } else {
        unitName_ = UnitsNamesManager::GetUnitName();
    }
    if (traveledUnitInfoController) {
        traveledUnitInfoController->SetInitData(unitName_, isPlayer);
        traveledUnitInfoController->InitData();
    }
    updatePositionBlocked = false;
}

void UnitTraveledDataController::OnEnable() {
    // The flag is never cleared, so enabling the racer again does not register it twice. Disabling
    // leaves it in the standings; only OnDestroy takes it out.
    if (registered_)
        return;
    registered_ = true;
    UIDistanceTraveledController::AddNewUnit(this);
}

void UnitTraveledDataController::OnDestroy() {
    UIDistanceTraveledController::RemoveUnit(this);
}

void UnitTraveledDataController::OnPlayerNameChanged(const std::string& name) {
    unitName_ = name;
}

void UnitTraveledDataController::SetTraveledPlace(int newPlace) {
    if (traveledUnitInfoController)
        traveledUnitInfoController->SetTraveledPlace(newPlace);
}

void UnitTraveledDataController::ActivatePlaceText() {
    if (traveledUnitInfoController)
        traveledUnitInfoController->ActivatePlaceText();
}

void UnitTraveledDataController::PointsCollected(float amountPoints) {
    // The total grows even without a label, and the label receives just the new amount.
    amountPointsCollected_ += amountPoints;
    if (traveledUnitInfoController)
        traveledUnitInfoController->PointsCollected(amountPoints);
}

void UnitTraveledDataController::BlockUpdateZPosition() {
    if (updatePositionBlocked)
        return;
    updatePositionBlocked = true;
    // The position is read from the node because ZValuePosition already returns the saved value
    // once the flag is set. A racer at z 100 with place order 2 freezes at 100 + 20 + 20 = 140.
    // The early return above keeps a second call from raising the key or reporting the finish
    // again.
    zSavedPositionValue = GetNode().Position().z + 20.0f + static_cast<float>(placeOrder_) * 10.0f;
    RaceModel::Get().NoteFinished(this);
}

void UnitTraveledDataController::CloseObject() {
    if (traveledUnitInfoController)
        traveledUnitInfoController->GetNode().SetActive(false);
}

}  // namespace velmora
