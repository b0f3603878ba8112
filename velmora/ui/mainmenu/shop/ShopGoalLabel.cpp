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
    GameCurrencyManager::OnGameCurrencyChange().Add(this, &ShopGoalLabel::OnBalance);
    SkinsManager::OnSkinPurchased().Add(this, &ShopGoalLabel::OnPurchase);
    listening_ = true;
    Refresh();
}

// Both notifications are class-level and outlive the scene.
void ShopGoalLabel::OnDestroy() {
    if (!listening_)
        return;
    GameCurrencyManager::OnGameCurrencyChange().Remove(this, &ShopGoalLabel::OnBalance);
    SkinsManager::OnSkinPurchased().Remove(this, &ShopGoalLabel::OnPurchase);
    listening_ = false;
}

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
