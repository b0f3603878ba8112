#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace velmora {

class TraveledUnitInfoController;

// What a racer's standings data is built with: the label it shows them on.
struct UnitTraveledDataRefs {
    engine::Required<TraveledUnitInfoController*> traveledUnitInfoController;
};

// A racer's standings data: its ranking key along the course, the points it collects,
// the finish multiplier it took and its display name.
class UnitTraveledDataController : public engine::Component, public UnitTraveledDataRefs {
  public:
    using Refs = UnitTraveledDataRefs;
    explicit UnitTraveledDataController(Refs refs) : Refs(std::move(refs)) {}

    // Configured.
    bool isPlayer = false;

    bool IsPlayer() const { return isPlayer; }
    float AmountPointsCollected() const { return amountPointsCollected_; }
    int BonusType() const { return bonusType_; }
    void SetBonusType(int bonusType) { bonusType_ = bonusType; }
    int PlaceOrder() const { return placeOrder_; }
    void SetPlaceOrder(int placeOrder) { placeOrder_ = placeOrder; }
    const std::string& UnitName() const { return unitName_; }

    // The frozen key once the racer has finished, else its world z.
    float ZValuePosition() const;
    bool UpdatePositionBlocked() const { return updatePositionBlocked; }

    // Negated three-way comparison of the keys: ascending order by it puts the racer
    // furthest along first. A key that is not a number counts as the smallest.
    virtual int CompareTo(const UnitTraveledDataController& other) const;

    void SetTraveledPlace(int newPlace);
    void ActivatePlaceText();
    void PointsCollected(float amountPoints);
    void BlockUpdateZPosition();
    void CloseObject();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnPlayerNameChanged(const std::string& name);

    float amountPointsCollected_ = 0.0f;
    int bonusType_ = 0;
    int placeOrder_ = 0;
    std::string unitName_;
    bool updatePositionBlocked = false;
    float zSavedPositionValue = 0.0f;
    bool registered_ = false;
};

}  // namespace velmora
