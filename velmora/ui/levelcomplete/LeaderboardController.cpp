#include "velmora/ui/levelcomplete/LeaderboardController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/RequireConfigured.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "velmora/events/OpenLeaderboardPanelEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"

namespace velmora {

using corvane::PubSubManager;
using engine::Ease;
using engine::Tween;

float LeaderboardController::GetWinCoins(int rankIndex, int bonusType,
                                         float amountPointsCollected) {
    static constexpr std::array<float, 6> kPlaceFactors = {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f};
    const float bonusFactor = bonusType == 0 ? 1.0f : static_cast<float>(bonusType);
    const float placeFactor = rankIndex >= 1 && rankIndex <= static_cast<int>(kPlaceFactors.size())
                                  ? kPlaceFactors[static_cast<std::size_t>(rankIndex - 1)]
                                  : 1.0f;
    return amountPointsCollected * bonusFactor * placeFactor;
}

void LeaderboardController::Awake() {
    engine::RequireConfigured(*this,
                              {{"stageCompletePanelController", stageCompletePanelController},
                               {"leaderboardPanel", leaderboardPanel},
                               {"unitsPlacesSpawnContainer", unitsPlacesSpawnContainer},
                               {"rowPrefab", rowPrefab},
                               {"continueButtonTransform", continueButtonTransform},
                               {"continueButton", continueButton}});
    PubSubManager::RegisterListener<OpenLeaderboardPanelEvent>(
        this, &LeaderboardController::ActivatePanel);
    if (auto* button = continueButton.Get())
        button->onClick.Add(this, &LeaderboardController::OnContinueButtonClick);
    if (leaderboardPanel)
        leaderboardPanel->SetLocalScale(glm::vec3(0.0f));
    if (continueButtonTransform)
        continueButtonTransform->SetLocalScale(glm::vec3(0.0f));
    activationDelay = 1.0f;
    canClick = false;
    if (stageCompletePanelController)
        stageCompletePanelController->InitData();
}

void LeaderboardController::OnDestroy() {
    PubSubManager::UnregisterListener<OpenLeaderboardPanelEvent>(
        this, &LeaderboardController::ActivatePanel);
    if (auto* button = continueButton.Get())
        button->onClick.Remove(this, &LeaderboardController::OnContinueButtonClick);
}

void LeaderboardController::ActivatePanel() {
    unitsList.clear();
    for (UnitTraveledDataController* unit : UIDistanceTraveledController::GetUnitsSortedList())
        unitsList.emplace_back(unit);
    RunOpenAnimation();
    SpawnAllUnitsPanels();
}

void LeaderboardController::RunOpenAnimation() {
    if (leaderboardPanel) {
        leaderboardPanel->SetActive(true);
        panelScaleTween.Kill();
        panelScaleTween = Tween::DoScale(*leaderboardPanel, 1.0f, 0.5f)
                              .SetEase(Ease::OutBack)
                              .SetDelay(activationDelay);
    }
    if (continueButtonTransform) {
        continueScaleTween.Kill();
        continueScaleTween = Tween::DoScale(*continueButtonTransform, 1.0f, 0.5f)
                                 .SetEase(Ease::OutBack)
                                 .SetDelay(1.0f)
                                 .OnComplete([this] { canClick = true; });
    } else {
        canClick = true;
    }
}

void LeaderboardController::PrepareRows(int count) {
    if (!unitsPlacesSpawnContainer || !engine::Prefabs::Has(rowPrefab))
        return;
    preparedRows_.reserve(preparedRows_.size() + static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        engine::Node* row = engine::Prefabs::Instantiate(rowPrefab, unitsPlacesSpawnContainer);
        row->SetActive(false);
        preparedRows_.emplace_back(row);
    }
    rows_.reserve(preparedRows_.size());
    unitsList.reserve(preparedRows_.size());
}

engine::Node* LeaderboardController::TakeRow() {
    while (nextPreparedRow_ < preparedRows_.size()) {
        if (engine::Node* row = preparedRows_[nextPreparedRow_++].Get()) {
            row->SetActive(true);
            return row;
        }
    }
    return engine::Prefabs::Instantiate(rowPrefab, unitsPlacesSpawnContainer);
}

void LeaderboardController::SpawnAllUnitsPanels() {
    if (!unitsPlacesSpawnContainer || !engine::Prefabs::Has(rowPrefab)) {
        engine::Log::Error("Leaderboard: no row container or no row template \"{}\"", rowPrefab);
        return;
    }
    // Rows stack down from the container's top; a longer field than the container holds
    // packs them closer rather than running off the panel.
    float step = rowSpacing;
    if (auto* rect = unitsPlacesSpawnContainer->GetComponent<engine::RectTransform>();
        rect && !unitsList.empty())
        step = std::min(step, rect->Size().y / static_cast<float>(unitsList.size()));

    float delay = activationDelay + 0.35f;
    int place = 1;
    for (const auto& ref : unitsList) {
        UnitTraveledDataController* unit = ref.Get();
        if (!unit)
            continue;
        engine::Node* row = TakeRow();
        auto* panel = row->GetComponent<UnitPlaceDataPanel>();
        if (auto* rect = row->GetComponent<engine::RectTransform>()) {
            rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rect->SetPivot({0.5f, 1.0f});
            rect->SetAnchoredPosition({0.0f, -step * static_cast<float>(place - 1)});
        }
        const float coins = GetWinCoins(place, unit->BonusType(), unit->AmountPointsCollected());
        if (unit->IsPlayer())
            playerWinMoney = coins;
        if (panel) {
            panel->SetPanelData(place, unit->UnitName(), unit->BonusType(), coins,
                                unit->IsPlayer());
            panel->ActivatePanel(delay);
            rows_.emplace_back(panel);
        }
        ++place;
        delay += 0.1f;
    }
}

void LeaderboardController::OnContinueButtonClick() {
    if (!canClick)
        return;
    canClick = false;
    {
        // The coins and the next level reach the disk together, in one write.
        corvane::SaveManager::Batch saves;
        corvane::GameCurrencyManager::SetCurrencyAmount(
            corvane::GameCurrencyManager::CurrencyAmount() +
            static_cast<corvane::Coins>(std::lround(playerWinMoney)));
        // Saved with the progress, so a crash later in the run does not take the coins back.
        corvane::GameCurrencyManager::SaveCurrencyAmount();
        LoadLevelManager::LevelDone();
    }
    StartGameStateManager::StartFadeIn().Invoke();
}

bool LeaderboardController::HasRows() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const auto& r) { return r.Get(); });
}

std::vector<UnitPlaceDataPanel*> LeaderboardController::Rows() const {
    std::vector<UnitPlaceDataPanel*> out;
    for (const auto& r : rows_)
        if (auto* p = r.Get())
            out.push_back(p);
    return out;
}

}  // namespace velmora
