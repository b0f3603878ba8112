#include "velmora/ui/levelcomplete/LeaderboardController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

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
#include "engine/ui/Text.h"
#include "velmora/events/OpenLeaderboardPanelEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/ui/levelcomplete/PayoutBreakdownPanel.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"

namespace velmora {

using corvane::PubSubManager;
using engine::Ease;
using engine::Tween;

float LeaderboardController::PlaceFactor(int rankIndex) {
    static constexpr std::array<float, 6> kPlaceFactors = {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f};
    return rankIndex >= 1 && rankIndex <= static_cast<int>(kPlaceFactors.size())
               ? kPlaceFactors[static_cast<std::size_t>(rankIndex - 1)]
               : 1.0f;
}

float LeaderboardController::GetWinCoins(int rankIndex, int bonusType,
                                         float amountPointsCollected) {
    const float bonusFactor = bonusType == 0 ? 1.0f : static_cast<float>(bonusType);
    return amountPointsCollected * bonusFactor * PlaceFactor(rankIndex);
}

LeaderboardController::RowFit LeaderboardController::FitRows(int count, float areaHeight,
                                                             float rowSpacing) {
    RowFit fit;
    fit.step = rowSpacing;
    if (count > 0 && rowSpacing > 0.0f && areaHeight > 0.0f)
        fit.step = std::min(rowSpacing, areaHeight / static_cast<float>(count));
    fit.scale = rowSpacing > 0.0f ? fit.step / rowSpacing : 1.0f;
    return fit;
}

void LeaderboardController::Awake() {
    engine::RequireConfigured(*this, {{"rowPrefab", rowPrefab}});
    Own(PubSubManager::Connect<OpenLeaderboardPanelEvent>(this,
                                                          &LeaderboardController::ActivatePanel));
    if (auto* button = continueButton.Get())
        Own(button->onClick.Connect(this, &LeaderboardController::OnContinueButtonClick));
    if (leaderboardPanel)
        leaderboardPanel->SetLocalScale(glm::vec3(0.0f));
    if (continueButtonTransform)
        continueButtonTransform->SetLocalScale(glm::vec3(0.0f));
    if (currencyCounter)
        currencyCounter->GetNode().SetLocalScale(glm::vec3(0.0f));
    for (engine::RectTransform* coin : flyingCoins)
        if (coin)
            coin->GetNode().SetActive(false);
    activationDelay = 1.0f;
    canClick = false;
    if (stageCompletePanelController)
        stageCompletePanelController->InitData();
}

// Takes a snapshot of the order, so later changes in the sorted list do not move the rows. The
// opening tweens start before the rows are built, so the continue button still arrives when
// SpawnAllUnitsPanels returns early.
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
    // The balance the coins will fly into, in view before the payout.
    if (currencyCounter) {
        counterScaleTween.Kill();
        counterScaleTween = Tween::DoScale(currencyCounter->GetNode(), 1.0f, 0.4f)
                                .SetEase(Ease::OutBack)
                                .SetDelay(activationDelay);
    }
}

void LeaderboardController::PrepareRows(int count) {
    if (!unitsPlacesSpawnContainer || !engine::Prefabs::Has(rowPrefab))
        return;
    // The clamp keeps a negative count from turning into a huge size_t; the loop then makes no
    // rows.
    preparedRows_.reserve(preparedRows_.size() + static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        engine::Node* row = engine::Prefabs::Instantiate(rowPrefab, unitsPlacesSpawnContainer);
        row->SetActive(false);
        preparedRows_.emplace_back(row);
    }
    rows_.reserve(preparedRows_.size());
    unitsList.reserve(preparedRows_.size());
}

// Hands out each prepared row at most once: the cursor only moves forward, past rows whose node is
// gone. When none is left it instantiates a new one, so the container and the template have to be
// checked first, as SpawnAllUnitsPanels does.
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
    // Rows stack down from the container's top; a field longer than the container holds
    // shrinks rows and gaps alike, each row keeping the container's full width.
    const auto* area = unitsPlacesSpawnContainer->GetComponent<engine::RectTransform>();
    const RowFit fit =
        FitRows(static_cast<int>(unitsList.size()), area ? area->Size().y : 0.0f, rowSpacing);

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
            if (area)
                rect->SetSizeDelta({area->Size().x / fit.scale, rect->SizeDelta().y});
            rect->SetAnchoredPosition({0.0f, -fit.step * static_cast<float>(place - 1)});
        }
        const float coins = GetWinCoins(place, unit->BonusType(), unit->AmountPointsCollected());
        if (unit->IsPlayer())
            playerWinMoney = coins;
        if (panel) {
            panel->SetRestScale(fit.scale);
            panel->SetPanelData(place, unit->UnitName(), unit->BonusType(), coins,
                                unit->IsPlayer());
            panel->ActivatePanel(delay);
            rows_.emplace_back(panel);
            if (unit->IsPlayer()) {
                playerRow_ = panel;
                // Spelt out once the player's row has counted its coins up.
                if (payoutBreakdown)
                    payoutBreakdown->Show(unit->AmountPointsCollected(), unit->BonusType(), place,
                                          coins, delay + 0.25f + 1.0f);
            }
        }
        ++place;
        delay += 0.1f;
    }
}

void LeaderboardController::OnContinueButtonClick() {
    if (!canClick)
        return;
    canClick = false;
    // The counter counts while the coins land, starting with the first.
    if (currencyCounter) {
        const int flying = FlyingCoinCount();
        currencyCounter->countDelay = kCoinFlightSeconds;
        currencyCounter->countSeconds =
            std::max(0.3f, static_cast<float>(std::max(flying - 1, 0)) * kCoinLaunchGap + 0.25f);
    }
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
    payoutSeconds_ = RunCoinFlight();
    if (payoutSeconds_ <= 0.0f) {
        StartGameStateManager::StartFadeIn().Invoke();
        return;
    }
    // On game time, as the coins and the count are: a pause holds all three together.
    fadeCall.Kill();
    fadeCall = Tween::DelayedCall(
                   payoutSeconds_, [] { StartGameStateManager::StartFadeIn().Invoke(); }, false)
                   .SetTarget(this);
}

int LeaderboardController::FlyingCoinCount() const {
    if (playerWinMoney <= 0.0f || flyingCoins.empty())
        return 0;
    // One sprite a coin for small rewards, never more than the sprites made.
    return static_cast<int>(
        std::clamp(std::ceil(playerWinMoney), 1.0f, static_cast<float>(flyingCoins.size())));
}

namespace {
glm::vec2 CanvasCenter(const engine::RectTransform& rect) {
    const auto c = rect.CanvasCorners();
    return (c[0] + c[2]) * 0.5f;
}
}  // namespace

float LeaderboardController::RunCoinFlight() {
    const int count = FlyingCoinCount();
    UnitPlaceDataPanel* row = playerRow_.Get();
    if (count <= 0 || !coinFlightTarget || !row || !row->coinsText)
        return 0.0f;
    const auto* source = row->coinsText->GetNode().GetComponent<engine::RectTransform>();
    if (!source)
        return 0.0f;
    const glm::vec2 from = CanvasCenter(*source);
    const glm::vec2 to = CanvasCenter(*coinFlightTarget);
    coinTweens_.resize(flyingCoins.size());
    coinProgress_.assign(flyingCoins.size(), 0.0f);
    for (int i = 0; i < count; ++i) {
        // A small spread, so the coins leave as a handful rather than a single file.
        const float a = static_cast<float>(i) * 2.4f;
        const glm::vec2 jitter(std::cos(a) * 36.0f, std::sin(a) * 18.0f);
        FlyCoin(i, from + jitter, to, static_cast<float>(i) * kCoinLaunchGap);
    }
    const float counted = currencyCounter
                              ? currencyCounter->countDelay + currencyCounter->countSeconds
                              : kCoinFlightSeconds + static_cast<float>(count - 1) * kCoinLaunchGap;
    return counted + kPayoutHoldSeconds;
}

void LeaderboardController::FlyCoin(int index, glm::vec2 from, glm::vec2 to, float delay) {
    engine::RectTransform* coin = flyingCoins[static_cast<std::size_t>(index)];
    if (!coin)
        return;
    engine::Node& node = coin->GetNode();
    const auto* layer =
        node.Parent() ? node.Parent()->GetComponent<engine::RectTransform>() : nullptr;
    // Canvas points into the layer's own units, where the coin is anchored at its centre.
    const glm::mat3 toLayer = layer ? glm::inverse(layer->LocalToCanvas()) : glm::mat3(1.0f);
    const glm::vec2 a(toLayer * glm::vec3(from, 1.0f));
    const glm::vec2 b(toLayer * glm::vec3(to, 1.0f));
    // An arc that swings out to the side before it rises to the counter.
    const glm::vec2 bend = (a + b) * 0.5f + glm::vec2(-300.0f, -60.0f);
    coin->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    coin->SetAnchoredPosition(a);
    float* t = &coinProgress_[static_cast<std::size_t>(index)];
    auto& handle = coinTweens_[static_cast<std::size_t>(index)];
    handle.Kill();
    handle = Tween::To([t] { return *t; }, [t](float v) { *t = v; }, 1.0f, kCoinFlightSeconds)
                 .SetEase(Ease::InOutSine)
                 .SetDelay(delay)
                 .SetTarget(this)
                 .OnStart([coin] {
                     coin->GetNode().SetActive(true);
                     coin->GetNode().SetLocalScale(glm::vec3(1.0f));
                 })
                 .OnUpdate([coin, t, a, b, bend] {
                     const float u = *t;
                     const glm::vec2 p =
                         (1.0f - u) * (1.0f - u) * a + 2.0f * (1.0f - u) * u * bend + u * u * b;
                     coin->SetAnchoredPosition(p);
                     coin->GetNode().SetLocalScale(glm::vec3(1.0f - 0.35f * u));
                 })
                 .OnComplete([this, coin] {
                     coin->GetNode().SetActive(false);
                     if (currencyCounter)
                         currencyCounter->Pulse();
                 });
}

int LeaderboardController::CoinsInFlight() const {
    int n = 0;
    for (const engine::RectTransform* coin : flyingCoins)
        if (coin && coin->GetNode().ActiveSelf())
            ++n;
    return n;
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
