#pragma once

#include <string>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace velmora {

// The shop's line under its title: how many coins the cheapest skin not yet owned still
// needs, or that one can be bought now, or that every skin is owned. Follows the balance
// and purchases.
class ShopGoalLabel : public engine::Component {
  public:
    // Configured.
    engine::Text* goalText = nullptr;

    // The line for a balance against the catalogue's ownership.
    static std::string GoalFor(float balance);
    void Refresh();

    void Awake() override;

  private:
    void OnBalance(corvane::Coins amount, corvane::Coins deltaAmount);
    void OnPurchase(int skinId);
};

}  // namespace velmora
