#include "velmora/ui/mainmenu/shop/ShopPanelController.h"

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"

namespace velmora {

using corvane::GameCurrencyManager;
using engine::Ease;
using engine::Tween;

void ShopPanelController::Awake() {
    if (shopOpenPanelButton)
        Own(shopOpenPanelButton->onClick.Connect(this, &ShopPanelController::OpenShopPanel));
    if (shopClosePanelButton)
        Own(shopClosePanelButton->onClick.Connect(this, &ShopPanelController::CloseShopPanel));

    if (shopOpenButtonTransform) {
        shopOpenButtonTargetPosition = shopOpenButtonTransform->AnchoredPosition();
        shopOpenButtonHidePosition = {shopOpenButtonTransform->Size().x,
                                      shopOpenButtonTargetPosition.y};
        shopOpenButtonTransform->SetAnchoredPosition(shopOpenButtonHidePosition);
    }
    if (shopCloseButtonTransform) {
        shopCloseButtonTargetPosition = shopCloseButtonTransform->AnchoredPosition();
        shopCloseButtonHidePosition = {-shopCloseButtonTransform->Size().x,
                                       shopCloseButtonTargetPosition.y};
        shopCloseButtonTransform->SetAnchoredPosition(shopCloseButtonHidePosition);
        shopCloseButtonTransform->GetNode().SetActive(false);
    }
    if (shopPanel) {
        shopPanelHideYPosition = -shopPanel->Size().y;
        shopPanel->GetNode().SetActive(false);
        shopPanel->SetAnchoredPosition({0.0f, shopPanelHideYPosition});
    }

    Own(GameCurrencyManager::OnGameCurrencyChange().Connect(
        this, &ShopPanelController::UpdateShopIconState));
    UpdateShopIconState(GameCurrencyManager::CurrencyAmount(), 0);
}

void ShopPanelController::OnDestroy() {
    openShopButtonTween.Kill();
    closeShopButtonTween.Kill();
    shopIconRotation.Kill();
    shopPanelTween.Kill();
}

// Builds a half-second slide from the rect's present position, so a button caught midway moves on
// from there. Arrivals overshoot slightly and departures pull back first. The caller keeps the
// handle and may add a completion.
engine::TweenHandle ShopPanelController::Slide(engine::RectTransform* rect, glm::vec2 to, bool in) {
    return Tween::To([rect] { return rect->AnchoredPosition(); },
                     [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, to, 0.5f)
        .SetEase(in ? Ease::OutBack : Ease::InBack)
        .SetTarget(rect);
}

void ShopPanelController::ShowElement() {
    if (!shopOpenButtonTransform)
        return;
    openShopButtonTween.Kill();
    openShopButtonTween =
        Slide(shopOpenButtonTransform, shopOpenButtonTargetPosition, true).OnComplete([this] {
            // The shop stays locked until the button has settled, so a tap during its first slide
            // does nothing.
            canOpenShop = true;
        });
}

void ShopPanelController::HideElement() {
    if (shopOpenButtonTransform) {
        openShopButtonTween.Kill();
        openShopButtonTween = Slide(shopOpenButtonTransform, shopOpenButtonHidePosition, false);
    }
    if (shopCloseButtonTransform) {
        closeShopButtonTween.Kill();
        engine::Node* close = &shopCloseButtonTransform->GetNode();
        closeShopButtonTween =
            Slide(shopCloseButtonTransform, shopCloseButtonHidePosition, false).OnComplete([close] {
                // Deactivation waits for the end of the slide; done earlier, the button would
                // vanish instead of sliding out.
                close->SetActive(false);
            });
    }
}

void ShopPanelController::UpdateShopIconState(corvane::Coins amount,
                                              corvane::Coins /*deltaAmount*/) {
    if (!shopIconTransform)
        return;
    shopIconRotation.Kill();
    iconShaking = SkinsManager::CanBuySkin(amount);
    if (iconShaking) {
        shopIconRotation = Tween::DoShakeRotation(*shopIconTransform, 1.3f,
                                                  glm::vec3(0.0f, 0.0f, 25.0f), 10, 90.0f, true)
                               .SetEase(Ease::OutQuad, 0.95f)
                               .SetLoops(-1, engine::LoopType::Yoyo);
    } else {
        shopIconRotation = Tween::DoLocalRotate(*shopIconTransform, glm::vec3(0.0f), 0.5f)
                               .SetEase(Ease::InBounce, 0.95f);
    }
}

void ShopPanelController::OpenShopPanel() {
    if (!PlayLevelState::CanOpenShop() || !canOpenShop)
        return;
    // Clearing the flag before anything moves makes a second tap return early.
    canOpenShop = false;
    PlayLevelState::ShopIsOpen();

    if (shopOpenButtonTransform) {
        openShopButtonTween.Kill();
        openShopButtonTween = Slide(shopOpenButtonTransform, shopOpenButtonHidePosition, false);
    }
    if (shopCloseButtonTransform) {
        closeShopButtonTween.Kill();
        shopCloseButtonTransform->GetNode().SetActive(true);
        closeShopButtonTween = Slide(shopCloseButtonTransform, shopCloseButtonTargetPosition, true);
    }
    if (mainMenuBotPanel)
        mainMenuBotPanel->HidePanel();
    if (shopPanel) {
        shopPanelTween.Kill();
        // The panel is activated now but starts moving half a second later, after the open button
        // (0.5 s) and the bottom panel (0.3 s) have left. It is in place one second after the tap.
        shopPanel->GetNode().SetActive(true);
        engine::RectTransform* panel = shopPanel;
        shopPanelTween = Tween::To([panel] { return panel->AnchoredPosition().y; },
                                   [panel](float y) {
                                       panel->SetAnchoredPosition({0.0f, y});
                                   },
                                   0.0f, 0.5f)
                             .SetEase(Ease::OutQuad)
                             .SetDelay(0.5f)
                             .SetTarget(panel);
    }
    corvane::PubSubManager::Publish(ShopPanelStateChangedEvent{true});
}

void ShopPanelController::CloseShopPanel() {
    // A set flag is taken to mean that the shop is closed already.
    if (canOpenShop)
        return;
    canOpenShop = true;

    if (shopOpenButtonTransform) {
        openShopButtonTween.Kill();
        openShopButtonTween =
            Slide(shopOpenButtonTransform, shopOpenButtonTargetPosition, true).OnComplete([this] {
                canOpenShop = true;
            });
    }
    if (shopCloseButtonTransform) {
        closeShopButtonTween.Kill();
        engine::Node* close = &shopCloseButtonTransform->GetNode();
        closeShopButtonTween =
            Slide(shopCloseButtonTransform, shopCloseButtonHidePosition, false).OnComplete([close] {
                close->SetActive(false);
            });
    }
    if (mainMenuBotPanel)
        mainMenuBotPanel->ShowPanel();
    // This slide has no delay; the half-second wait in MainMenuBotPanel::ShowPanel lets it finish
    // before the bottom panel returns.
    if (shopPanel) {
        shopPanelTween.Kill();
        engine::RectTransform* panel = shopPanel;
        shopPanelTween = Tween::To([panel] { return panel->AnchoredPosition().y; },
                                   [panel](float y) {
                                       panel->SetAnchoredPosition({0.0f, y});
                                   },
                                   shopPanelHideYPosition, 0.5f)
                             .SetEase(Ease::InQuad)
                             .SetTarget(panel)
                             .OnComplete([panel] {
                                 panel->GetNode().SetActive(false);
                                 // PlayLevelState learns of the close once the panel is down,
                                 // while listeners to the event below hear of it as the slide
                                 // starts.
                                 PlayLevelState::ShopIsClose();
                             });
    } else {
        // With no panel there is no slide to wait for, so the state is released at once.
        PlayLevelState::ShopIsClose();
    }
    corvane::PubSubManager::Publish(ShopPanelStateChangedEvent{false});
}

}  // namespace velmora
