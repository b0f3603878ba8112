#pragma once

#include "engine/core/Node.h"
#include "engine/render/TextLabel.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UnitTraveledDataController.h"

// Components a test builds by hand take the references a template would give them; these
// make the small parts they point at.
namespace velmora::test {

// A racer's floating label: a name, a place, a crown and a points popup, each its own node.
inline TraveledUnitInfoController* MakeInfoLabel(engine::Node& racer) {
    engine::Node* label = racer.CreateChild("Label");
    const auto text = [](engine::Node& parent, const char* name) {
        return parent.CreateChild(name)->AddComponent<engine::TextLabel>();
    };
    engine::Node* place = label->CreateChild("Place");
    engine::Node* points = label->CreateChild("Points");
    return label->AddComponent<TraveledUnitInfoController>(
        TraveledUnitInfoController::Refs{.traveledPlaceText = text(*place, "Place Text"),
                                         .unitNameText = text(*label, "Name"),
                                         .pointsText = text(*points, "Points Text"),
                                         .pointsTextTransform = points,
                                         .traveledPlaceTransform = place,
                                         .crownTransform = label->CreateChild("Crown")});
}

// A racer's standings data with a label to show them on.
inline UnitTraveledDataController* AddTraveledData(engine::Node& racer) {
    return racer.AddComponent<UnitTraveledDataController>(
        UnitTraveledDataController::Refs{.traveledUnitInfoController = MakeInfoLabel(racer)});
}

}  // namespace velmora::test
