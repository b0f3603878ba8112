#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class TextLabel;
}  // namespace engine

namespace velmora {

// The floating label over a racer: the bot's name, its place as an ordinal, a crown
// while it leads and a short popup for each point collected.
class TraveledUnitInfoController : public engine::Component {
  public:
    // Configured.
    engine::TextLabel* traveledPlaceText = nullptr;
    engine::TextLabel* unitNameText = nullptr;
    engine::TextLabel* pointsText = nullptr;
    engine::Node* pointsTextTransform = nullptr;
    engine::Node* traveledPlaceTransform = nullptr;
    engine::Node* crownTransform = nullptr;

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
