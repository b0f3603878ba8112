#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class TextLabel;
}  // namespace engine

namespace velmora {

// What a racer's floating label is built with.
struct TraveledUnitInfoRefs {
    engine::Required<engine::TextLabel*> traveledPlaceText;
    engine::Required<engine::TextLabel*> unitNameText;
    engine::Required<engine::TextLabel*> pointsText;
    engine::Required<engine::Node*> pointsTextTransform;
    engine::Required<engine::Node*> traveledPlaceTransform;
    engine::Required<engine::Node*> crownTransform;
};

// The floating label over a racer: the bot's name, its place as an ordinal, a crown
// while it leads and a short popup for each point collected.
class TraveledUnitInfoController : public engine::Component, public TraveledUnitInfoRefs {
  public:
    using Refs = TraveledUnitInfoRefs;
    explicit TraveledUnitInfoController(Refs refs) : Refs(std::move(refs)) {}

    void SetInitData(const std::string& name, bool player);
    void InitData();
    void ActivatePlaceText();
    void SetTraveledPlace(int newPlace);
    void PointsCollected(float amountPoints);

    int CurrentTraveledPlace() const { return currentTraveledPlace; }
    bool TextActivated() const { return textActivated; }
    bool IsPlayer() const { return isPlayer; }

    // The popup text of an amount: its shortest decimal form.
    static std::string PointsText(float amountPoints);

    void OnEnable() override;
    void OnDestroy() override;

  private:
    void RunScaleAnimation();

    bool isPlayer = false;
    bool textActivated = false;
    int currentTraveledPlace = -1;
    std::string unitName;
    bool enabledOnce_ = false;

    engine::Sequence pointsTween;
    engine::TweenHandle scaleTween;
    engine::TweenHandle crownScaleTween;
    engine::TweenHandle placeTextScaleTween;
    engine::TweenHandle placeElementTween;
    engine::TweenHandle nameTween;
};

}  // namespace velmora
