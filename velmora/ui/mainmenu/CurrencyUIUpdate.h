#pragma once

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace velmora {

// The coin counter: shows the balance, follows every change of it at once and gives a
// short pulse on each change.
class CurrencyUIUpdate : public engine::Component {
  public:
    // Configured.
    engine::Text* currencyText = nullptr;
    engine::Node* panelTransform = nullptr;

    void LoadSavedCurrency();
    void UpdateData(corvane::Coins amount, corvane::Coins deltaAmount);

    corvane::Coins CurrPrintCurrency() const { return currPrintCurrency; }

    void Awake() override;
    void OnDestroy() override;

  private:
    corvane::Coins currPrintCurrency = 0;
    engine::TweenHandle tween;
    bool listening_ = false;
};

}  // namespace velmora
