#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace velmora {

// What a results row is built with.
struct UnitPlaceDataRefs {
    engine::Required<engine::Node*> bgPlayer;
    engine::Required<engine::Node*> bgEnemy;
    engine::Required<engine::Node*> rankBgPlayer;
    engine::Required<engine::Node*> rankBgEnemy;
    engine::Required<engine::Text*> rankIndexText;
    engine::Required<engine::Node*> ranksTransform;
    std::vector<engine::Node*> ranksTypes = {};  // the icon of place i + 1
    engine::Required<engine::Text*> unitNameText;
    engine::Required<engine::Text*> bonusTypesText;
    engine::Required<engine::Text*> coinsText;
};

// One leaderboard row: place (a medal for 1 to 3, a number below), name, finish
// multiplier and coins won, which pop in and count up when the row appears.
class UnitPlaceDataPanel : public engine::Component, public UnitPlaceDataRefs {
  public:
    using Refs = UnitPlaceDataRefs;
    explicit UnitPlaceDataPanel(Refs refs) : Refs(std::move(refs)) {}

    void SetPanelData(int rankIndex, const std::string& unitName, int bonusType, float coinsWin,
                      bool isPlayer);
    void Awake() override;
    // The scale the row pops in to: below 1 when a large field packs the rows closer.
    void SetRestScale(float scale) { restScale_ = scale; }
    float RestScale() const { return restScale_; }
    // Pops the row in after delay seconds; its counts start 0.25 s later (real time).
    void ActivatePanel(float delay);
    void RunPanelAnimations();
    // Counts a label up from 0 to the target: coins through the currency display text
    // over 1 s, whole numbers in decimal over 0.5 s.
    void LerpValue(float targetValue, engine::Text* text, const std::string& leftStringValue);
    void LerpValue(int targetValue, engine::Text* text, const std::string& leftStringValue);

    const std::string& UnitNameValue() const { return unitNameValue; }
    int RankValue() const { return rankValue; }
    int BonusTypeValue() const { return bonusTypeValue; }
    float CoinsWinValue() const { return coinsWinValue; }
    bool IsPlayerRow() const { return isPlayerRow_; }

  private:
    std::string unitNameValue;
    int rankValue = 0;
    int bonusTypeValue = 0;
    float coinsWinValue = 0.0f;
    bool isPlayerRow_ = false;
    float restScale_ = 1.0f;
    int lastTick_ = 0;

    float lerpCoins_ = 0.0f;
    int lerpBonus_ = 0;
    std::string coinsPrefix_;
    std::string bonusPrefix_;
    engine::TweenHandle rowScaleTween;
    engine::TweenHandle panelAnimationsCall;
    engine::TweenHandle ranksScaleTween;
    engine::TweenHandle ranksShakeTween;
    engine::TweenHandle coinsScaleTween;
    engine::TweenHandle bonusScaleTween;
    engine::TweenHandle coinsCountTween;
    engine::TweenHandle bonusCountTween;
};

}  // namespace velmora
