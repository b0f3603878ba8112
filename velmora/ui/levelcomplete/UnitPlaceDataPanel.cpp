#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"

#include <cmath>

#include "velmora/audio/GameSounds.h"

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Node.h"
#include "engine/core/RequireConfigured.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace velmora {

using engine::Ease;
using engine::Tween;

void UnitPlaceDataPanel::Awake() {
    engine::RequireConfigured(*this, {{"ranksTypes", ranksTypes}});
}

namespace {
void SetShown(engine::Node* node, bool shown) {
    if (node)
        node->SetActive(shown);
}
void ScaleTo(engine::Node* node, float scale) {
    if (node)
        node->SetLocalScale(glm::vec3(scale));
}
}  // namespace

void UnitPlaceDataPanel::SetPanelData(int rankIndex, const std::string& unitName, int bonusType,
                                      float coinsWin, bool isPlayer) {
    GetNode().SetLocalScale(glm::vec3(0.0f));
    for (engine::Text* t : {rankIndexText, bonusTypesText, coinsText})
        if (t)
            t->SetText("");
    ScaleTo(ranksTransform, 0.0f);
    ScaleTo(coinsText ? coinsText->NodePtr() : nullptr, 0.0f);
    ScaleTo(bonusTypesText ? bonusTypesText->NodePtr() : nullptr, 0.0f);

    unitNameValue = unitName;
    rankValue = rankIndex;
    bonusTypeValue = bonusType;
    // Shown as the whole coins paid (the payout rounds to the nearest coin).
    coinsWinValue = std::round(coinsWin);
    isPlayerRow_ = isPlayer;

    if (rankIndex > 3) {
        SetShown(ranksTransform, false);
        SetShown(rankIndexText ? rankIndexText->NodePtr() : nullptr, true);
        if (rankIndexText)
            rankIndexText->SetText(std::to_string(rankIndex));
    } else {
        SetShown(ranksTransform, true);
        SetShown(rankIndexText ? rankIndexText->NodePtr() : nullptr, false);
        for (std::size_t i = 0; i < ranksTypes.size(); ++i)
            SetShown(ranksTypes[i], static_cast<int>(i) + 1 == rankIndex);
    }

    // The count still runs on the hidden label; only what the player sees changes.
    if (bonusType == 0)
        SetShown(bonusTypesText ? bonusTypesText->NodePtr() : nullptr, false);

    SetShown(bgPlayer, isPlayer);
    SetShown(rankBgPlayer, isPlayer);
    SetShown(bgEnemy, !isPlayer);
    SetShown(rankBgEnemy, !isPlayer);

    if (unitNameText)
        unitNameText->SetText(unitName);
}

void UnitPlaceDataPanel::ActivatePanel(float delay) {
    rowScaleTween.Kill();
    rowScaleTween =
        Tween::DoScale(GetNode(), restScale_, 0.5f).SetEase(Ease::OutBack).SetDelay(delay);
    panelAnimationsCall.Kill();
    panelAnimationsCall =
        Tween::DelayedCall(delay + 0.25f, [this] { RunPanelAnimations(); }).SetTarget(this);
}

void UnitPlaceDataPanel::RunPanelAnimations() {
    if (ranksTransform) {
        ranksScaleTween.Kill();
        ranksScaleTween = Tween::DoScale(*ranksTransform, 1.0f, 0.5f).SetEase(Ease::OutBack);
        // This shake loops without end, so the old one is killed first; a rerun would otherwise
        // leave two shakes on the same node. It turns around z alone, in the plane of the panel.
        ranksShakeTween.Kill();
        ranksShakeTween = Tween::DoShakeRotation(*ranksTransform, 2.0f,
                                                 glm::vec3(0.0f, 0.0f, 10.0f), 10, 90.0f, true)
                              .SetEase(Ease::InBounce, 0.95f)
                              .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (coinsText) {
        coinsScaleTween.Kill();
        coinsScaleTween = Tween::DoScale(coinsText->GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack);
        LerpValue(coinsWinValue, coinsText, "");
    }
    if (bonusTypesText) {
        bonusScaleTween.Kill();
        bonusScaleTween =
            Tween::DoScale(bonusTypesText->GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack, 1.1f);
        LerpValue(bonusTypeValue, bonusTypesText, "x");
    }
}

void UnitPlaceDataPanel::LerpValue(float targetValue, engine::Text* text,
                                   const std::string& leftStringValue) {
    coinsCountTween.Kill();
    lerpCoins_ = 0.0f;
    // The prefix is kept here so that the callback holds no string of its own.
    coinsPrefix_ = leftStringValue;
    coinsCountTween =
        Tween::To([this] { return lerpCoins_; }, [this](float v) { lerpCoins_ = v; }, targetValue,
                  1.0f)
            .SetEase(Ease::InOutQuad)
            .SetTarget(this)
            .OnUpdate([this, text] {
                if (text)
                    text->SetText(coinsPrefix_ +
                                  corvane::GameCurrencyManager::GetDisplayString(
                                      static_cast<corvane::Coins>(std::lround(lerpCoins_))));
                // The player's own coins tick as they count up.
                if (isPlayerRow_ && static_cast<int>(lerpCoins_) != lastTick_) {
                    lastTick_ = static_cast<int>(lerpCoins_);
                    GameSounds::Play(GameSound::CoinTick);
                }
            });
}

// Whole-number count for the bonus, done in 0.5 s, half the time of the coins. A bonus of 3 with
// prefix "x" runs from "x0" up to "x3".
void UnitPlaceDataPanel::LerpValue(int targetValue, engine::Text* text,
                                   const std::string& leftStringValue) {
    bonusCountTween.Kill();
    lerpBonus_ = 0;
    bonusPrefix_ = leftStringValue;
    bonusCountTween = Tween::To([this] { return lerpBonus_; }, [this](int v) { lerpBonus_ = v; },
                                targetValue, 0.5f)
                          .SetEase(Ease::InOutQuad)
                          .SetTarget(this)
                          .OnUpdate([this, text] {
                              if (text)
                                  text->SetText(bonusPrefix_ + std::to_string(lerpBonus_));
                          });
}

}  // namespace velmora
