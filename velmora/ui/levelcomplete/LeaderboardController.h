#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Node;
class RectTransform;
}  // namespace engine

namespace velmora {

class CurrencyUIUpdate;
class PayoutBreakdownPanel;
class StageCompletePanelController;
class UnitPlaceDataPanel;
class UnitTraveledDataController;

// What the leaderboard is built with. rowPrefab names a registered template carrying a
// UnitPlaceDataPanel. Optional: the line under the rows that spells out the player's coins,
// the coin counter shown with the board, the icon the coins fly into and the hidden coin
// sprites that fly there on continue (in a layer whose local units are canvas units from
// its bottom-left corner).
struct LeaderboardRefs {
    engine::Required<StageCompletePanelController*> stageCompletePanelController;
    engine::Required<engine::Node*> leaderboardPanel;
    engine::Required<engine::Node*> unitsPlacesSpawnContainer;
    std::string rowPrefab = {};
    engine::Required<engine::Node*> continueButtonTransform;
    engine::Required<engine::Ref<engine::Button>> continueButton;
    PayoutBreakdownPanel* payoutBreakdown = nullptr;
    CurrencyUIUpdate* currencyCounter = nullptr;
    engine::RectTransform* coinFlightTarget = nullptr;
    std::vector<engine::RectTransform*> flyingCoins = {};
};

// The second results panel: one row per racer in the final standings with the coins it
// won; its continue button pays the player, moves the level progression on and starts
// the transition to the next level.
class LeaderboardController : public engine::Component, public LeaderboardRefs {
  public:
    using Refs = LeaderboardRefs;
    explicit LeaderboardController(Refs refs) : Refs(std::move(refs)) {}

    float rowSpacing = 150.0f;  // canvas units from one row's top to the next

    // Coins for a place (1-based): points × multiplier (1 when none) × the place factor.
    static float GetWinCoins(int rankIndex, int bonusType, float amountPointsCollected);
    // 5, 4, 3, 2, 1, 1 for places 1 to 6, and 1 further down.
    static float PlaceFactor(int rankIndex);

    // Rows whose natural pitch (height plus gap) is rowSpacing, stacked down an area
    // areaHeight tall: the pitch and uniform scale at which count rows fit, never larger
    // than natural. Row and gap shrink together, so rows never touch.
    struct RowFit {
        float step = 0.0f;
        float scale = 1.0f;
    };
    static RowFit FitRows(int count, float areaHeight, float rowSpacing);

    // The payout on continue: coins leave the player's row one after another, the
    // counter counts up while they land, and the fade to the next level waits for it.
    static constexpr float kCoinFlightSeconds = 0.55f;
    static constexpr float kCoinLaunchGap = 0.07f;
    static constexpr float kPayoutHoldSeconds = 0.45f;

    // Builds count rows ahead, hidden, so that the finish only fills them in; a field
    // larger than that gets the rest made when the leaderboard opens.
    void PrepareRows(int count);
    void ActivatePanel();
    void RunOpenAnimation();
    void SpawnAllUnitsPanels();
    void OnContinueButtonClick();

    float PlayerWinMoney() const { return playerWinMoney; }
    // Seconds from continue to the fade: 0 when no coin flies.
    float PayoutSeconds() const { return payoutSeconds_; }
    int CoinsInFlight() const;
    bool CanClick() const { return canClick; }
    // The rows created, in standings order (those still alive).
    std::vector<UnitPlaceDataPanel*> Rows() const;
    // Whether Rows() would list any, without building the list.
    bool HasRows() const;

    void Awake() override;

  private:
    std::vector<engine::Ref<UnitTraveledDataController>> unitsList;
    engine::Node* TakeRow();
    // Starts the coins' flight; returns the seconds until the counter has counted up.
    float RunCoinFlight();
    void FlyCoin(int index, glm::vec2 from, glm::vec2 to, float delay);
    int FlyingCoinCount() const;

    std::vector<engine::Ref<UnitPlaceDataPanel>> rows_;
    std::vector<engine::Ref<engine::Node>> preparedRows_;  // hidden, in the order they show
    std::size_t nextPreparedRow_ = 0;
    float playerWinMoney = 0.0f;
    engine::Ref<UnitPlaceDataPanel> playerRow_;
    float payoutSeconds_ = 0.0f;
    std::vector<engine::TweenHandle> coinTweens_;
    std::vector<float> coinProgress_;
    engine::TweenHandle counterScaleTween;
    engine::TweenHandle fadeCall;
    float activationDelay = 1.0f;
    bool canClick = false;
    engine::TweenHandle panelScaleTween;
    engine::TweenHandle continueScaleTween;
};

}  // namespace velmora
