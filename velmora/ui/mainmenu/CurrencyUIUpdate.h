#pragma once

#include <utility>
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace velmora {

// What a coin counter is built with: its amount and the panel it squeezes.
struct CurrencyUIUpdateRefs {
    engine::Required<engine::Text*> currencyText;
    engine::Required<engine::Node*> panelTransform;
};

// The coin counter: shows the balance, follows every change of it and gives a short
// pulse on each change. A gain shows at once, or counts up with a tick when countSeconds
// is set (the results screen's counter, which the payout's coins fly into).
class CurrencyUIUpdate : public engine::Component, public CurrencyUIUpdateRefs {
  public:
    using Refs = CurrencyUIUpdateRefs;
    explicit CurrencyUIUpdate(Refs refs) : Refs(std::move(refs)) {}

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
