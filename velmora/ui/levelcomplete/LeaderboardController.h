#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace velmora {

class StageCompletePanelController;
class UnitPlaceDataPanel;
class UnitTraveledDataController;

// The second results panel: one row per racer in the final standings with the coins it
// won; its continue button pays the player, moves the level progression on and starts
// the transition to the next level.
class LeaderboardController : public engine::Component {
  public:
    // Configured.
    StageCompletePanelController* stageCompletePanelController = nullptr;
    engine::Node* leaderboardPanel = nullptr;
    engine::Node* unitsPlacesSpawnContainer = nullptr;
    std::string rowPrefab;      // registered template carrying a UnitPlaceDataPanel
    float rowSpacing = 150.0f;  // canvas units from one row's top to the next
    engine::Node* continueButtonTransform = nullptr;
    engine::Ref<engine::Button> continueButton;

    // Coins for a place (1-based): points × multiplier (1 when none) × the place factor
    // 5, 4, 3, 2, 1, 1 for places 1 to 6, and 1 further down.
    static float GetWinCoins(int rankIndex, int bonusType, float amountPointsCollected);

    // Builds count rows ahead, hidden, so that the finish only fills them in; a field
    // larger than that gets the rest made when the leaderboard opens.
    void PrepareRows(int count);
    void ActivatePanel();
    void RunOpenAnimation();
    void SpawnAllUnitsPanels();
    void OnContinueButtonClick();

    float PlayerWinMoney() const { return playerWinMoney; }
    bool CanClick() const { return canClick; }
    // The rows created, in standings order (those still alive).
    std::vector<UnitPlaceDataPanel*> Rows() const;
    // Whether Rows() would list any, without building the list.
    bool HasRows() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Ref<UnitTraveledDataController>> unitsList;
    engine::Node* TakeRow();

    std::vector<engine::Ref<UnitPlaceDataPanel>> rows_;
    std::vector<engine::Ref<engine::Node>> preparedRows_;  // hidden, in the order they show
    std::size_t nextPreparedRow_ = 0;
    float playerWinMoney = 0.0f;
    float activationDelay = 1.0f;
    bool canClick = false;
    engine::TweenHandle panelScaleTween;
    engine::TweenHandle continueScaleTween;
};

}  // namespace velmora
