#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"

#include <algorithm>
#include <cmath>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "velmora/audio/GameSounds.h"

namespace velmora {

using corvane::GameCurrencyManager;

void CurrencyUIUpdate::Awake() {
    Own(GameCurrencyManager::OnGameCurrencyChange().Connect(this, &CurrencyUIUpdate::UpdateData));
    currPrintCurrency = GameCurrencyManager::CurrencyAmount();
    if (currencyText)
        currencyText->SetText(GameCurrencyManager::GetDisplayString(currPrintCurrency));
}

void CurrencyUIUpdate::Pulse() {
    // A counter its screen has scaled away stays away: a pulse from scale 1 would put it
    // back over whatever screen is up.
    if (!panelTransform || panelTransform->LocalScale().x < 0.5f)
        return;
    tween.Kill();
    panelTransform->SetLocalScale(glm::vec3(1.0f));
    engine::Node* node = panelTransform;
    // The way back is kept in the same handle, so a pulse that starts while it runs
    // stops it instead of racing it.
    tween = engine::Tween::DoScale(*node, 0.9f, 0.1f)
                .SetEase(engine::Ease::InOutBounce, 1.3f)
                .OnComplete([this, node] { tween = engine::Tween::DoScale(*node, 1.0f, 0.05f); });
}

void CurrencyUIUpdate::ShowPrinted() {
    if (currencyText)
        currencyText->SetText(GameCurrencyManager::GetDisplayString(currPrintCurrency));
}

void CurrencyUIUpdate::LoadSavedCurrency() {
    countTween.Kill();
    Pulse();
    currPrintCurrency = GameCurrencyManager::CurrencyAmount();
    ShowPrinted();
}

bool CurrencyUIUpdate::IsCounting() const {
    return countTween.IsActive();
}

void CurrencyUIUpdate::UpdateData(corvane::Coins amount, corvane::Coins /*deltaAmount*/) {
    if (countSeconds > 0.0f && amount > currPrintCurrency) {
        // Payday: the old balance stays up until the count starts, then ticks up. The tween
        // runs over the gain alone, so the count stays exact at any balance.
        countTween.Kill();
        const corvane::Coins from = currPrintCurrency;
        countGain_ = 0.0f;
        lastTick_ = from;
        countTween =
            engine::Tween::To([this] { return countGain_; }, [this](float v) { countGain_ = v; },
                              static_cast<float>(amount - from), countSeconds)
                .SetEase(engine::Ease::OutQuad)
                .SetDelay(countDelay)
                .SetTarget(this)
                .OnUpdate([this, from, amount] {
                    currPrintCurrency = std::min(
                        amount, from + static_cast<corvane::Coins>(std::floor(countGain_)));
                    ShowPrinted();
                    if (currPrintCurrency != lastTick_) {
                        lastTick_ = currPrintCurrency;
                        GameSounds::Play(GameSound::CoinTick);
                    }
                })
                .OnComplete([this] {
                    Pulse();
                    currPrintCurrency = GameCurrencyManager::CurrencyAmount();
                    ShowPrinted();
                });
        return;
    }
    LoadSavedCurrency();
    if (amount < currPrintCurrency)
        return;
    currPrintCurrency = amount;
    ShowPrinted();
}

}  // namespace velmora
