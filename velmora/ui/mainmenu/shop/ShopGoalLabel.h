#pragma once

#include <string>
#include <utility>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class Text;
}

namespace velmora {

// What the shop's goal line is built with.
struct ShopGoalRefs {
    engine::Required<engine::Text*> goalText;
};

// The shop's line under its title: how many coins the cheapest skin not yet owned still
// needs, or that one can be bought now, or that every skin is owned. Follows the balance
// and purchases.
class ShopGoalLabel : public engine::Component, public ShopGoalRefs {
  public:
    using Refs = ShopGoalRefs;
    explicit ShopGoalLabel(Refs refs) : Refs(std::move(refs)) {}

    // The line for a balance against the catalogue's ownership.
    static std::string GoalFor(float balance);
    void Refresh();

    void Awake() override;

  private:
    void OnBalance(corvane::Coins amount, corvane::Coins deltaAmount);
    void OnPurchase(int skinId);
};

}  // namespace velmora
