#pragma once

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace velmora {

// The coin counter: shows the balance, follows every change of it and gives a short
// pulse on each change. A gain shows at once, or counts up with a tick when countSeconds
// is set (the results screen's counter, which the payout's coins fly into).
class CurrencyUIUpdate : public engine::Component {
  public:
    // Configured.
    engine::Text* currencyText = nullptr;
    engine::Node* panelTransform = nullptr;
    // Seconds a gain takes to count up from the amount shown, after countDelay; 0 shows
    // it at once.
    float countSeconds = 0.0f;
    float countDelay = 0.0f;

    void LoadSavedCurrency();
    void UpdateData(corvane::Coins amount, corvane::Coins deltaAmount);
    // The short squeeze of the counter, alone.
    void Pulse();

    corvane::Coins CurrPrintCurrency() const { return currPrintCurrency; }
    bool IsCounting() const;

    void Awake() override;

  private:
    corvane::Coins currPrintCurrency = 0;
    float countGain_ = 0.0f;
    void ShowPrinted();

    engine::TweenHandle tween;
    engine::TweenHandle countTween;
    corvane::Coins lastTick_ = 0;
};

}  // namespace velmora
