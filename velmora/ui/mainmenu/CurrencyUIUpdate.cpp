#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Node.h"
#include "engine/core/RequireConfigured.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace velmora {

using corvane::GameCurrencyManager;

void CurrencyUIUpdate::Awake() {
    engine::RequireConfigured(*this,
                              {{"currencyText", currencyText}, {"panelTransform", panelTransform}});
    GameCurrencyManager::OnGameCurrencyChange().Add(this, &CurrencyUIUpdate::UpdateData);
    listening_ = true;
    currPrintCurrency = GameCurrencyManager::CurrencyAmount();
    if (currencyText)
        currencyText->SetText(GameCurrencyManager::GetDisplayString(currPrintCurrency));
}

// The change notification is class-level and outlives the scene.
void CurrencyUIUpdate::OnDestroy() {
    if (listening_)
        GameCurrencyManager::OnGameCurrencyChange().Remove(this, &CurrencyUIUpdate::UpdateData);
    listening_ = false;
}

void CurrencyUIUpdate::LoadSavedCurrency() {
    if (panelTransform) {
        tween.Kill();
        panelTransform->SetLocalScale(glm::vec3(1.0f));
        engine::Node* node = panelTransform;
        // The way back is kept in the same handle, so a pulse that starts while it runs
        // stops it instead of racing it.
        tween =
            engine::Tween::DoScale(*node, 0.9f, 0.1f)
                .SetEase(engine::Ease::InOutBounce, 1.3f)
                .OnComplete([this, node] { tween = engine::Tween::DoScale(*node, 1.0f, 0.05f); });
    }
    currPrintCurrency = GameCurrencyManager::CurrencyAmount();
    if (currencyText)
        currencyText->SetText(GameCurrencyManager::GetDisplayString(currPrintCurrency));
}

void CurrencyUIUpdate::UpdateData(corvane::Coins amount, corvane::Coins /*deltaAmount*/) {
    LoadSavedCurrency();
    if (amount < currPrintCurrency)
        return;
    currPrintCurrency = amount;
    if (currencyText)
        currencyText->SetText(GameCurrencyManager::GetDisplayString(amount));
}

}  // namespace velmora
