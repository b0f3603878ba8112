#include "velmora/ui/mainmenu/shop/ShopGoalLabel.h"

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/ui/Text.h"
#include "velmora/skins/SkinsManager.h"

namespace velmora {

using corvane::GameCurrencyManager;

std::string ShopGoalLabel::GoalFor(float balance) {
    const float missing = SkinsManager::CoinsToNextSkin(balance);
    if (missing < 0.0f)
        return "ALL SKINS OWNED";
    if (missing == 0.0f)
        return "TAP A GLOWING SKIN TO BUY IT";
    return "NEXT SKIN: " + GameCurrencyManager::GetDisplayString(missing) + " MORE";
}

void ShopGoalLabel::Awake() {
    Own(GameCurrencyManager::OnGameCurrencyChange().Connect(this, &ShopGoalLabel::OnBalance));
    Own(SkinsManager::OnSkinPurchased().Connect(this, &ShopGoalLabel::OnPurchase));
    Refresh();
}

// Both notifications are class-level and outlive the scene.

void ShopGoalLabel::Refresh() {
    if (goalText)
        goalText->SetText(GoalFor(GameCurrencyManager::CurrencyAmount()));
}

void ShopGoalLabel::OnBalance(corvane::Coins, corvane::Coins) {
    Refresh();
}

void ShopGoalLabel::OnPurchase(int) {
    Refresh();
}

}  // namespace velmora
