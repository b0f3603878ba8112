#pragma once

#include <glm/vec2.hpp>
#include <utility>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/ui/IUIElementAnimationsState.h"
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Node;
class RectTransform;
}  // namespace engine

namespace velmora {

class MainMenuBotPanel;

// What the shop panel is built with: the panel, its open and close buttons, the icon
// that shakes, and the menu's bottom panel it slides away.
struct ShopPanelRefs {
    engine::Required<engine::RectTransform*> shopPanel;
    engine::Required<engine::RectTransform*> shopOpenButtonTransform;
    engine::Required<engine::RectTransform*> shopCloseButtonTransform;
    engine::Required<engine::Node*> shopIconTransform;
    engine::Required<engine::Button*> shopOpenPanelButton;
    engine::Required<engine::Button*> shopClosePanelButton;
    engine::Required<MainMenuBotPanel*> mainMenuBotPanel;
};

// Opens and closes the skin shop from the menu: the panel slides up over the bottom
// panel, the open button gives way to the close button, and the change is announced so
// the camera, the start platform and the player's racer take their shop presentation.
// The shop icon shakes while the balance can buy a skin not yet owned.
class ShopPanelController : public engine::Component,
                            public corvane::IUIElementAnimationsState,
                            public ShopPanelRefs {
  public:
    using Refs = ShopPanelRefs;
    explicit ShopPanelController(Refs refs) : Refs(std::move(refs)) {}

    void ShowElement() override;
    void HideElement() override;

    void OpenShopPanel();
    void CloseShopPanel();
    void UpdateShopIconState(corvane::Coins amount, corvane::Coins deltaAmount);

    bool CanOpenShop() const { return canOpenShop; }
    bool IconShaking() const { return iconShaking; }

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::TweenHandle Slide(engine::RectTransform* rect, glm::vec2 to, bool in);

    bool canOpenShop = false;
    float shopPanelHideYPosition = 0.0f;
    glm::vec2 shopOpenButtonHidePosition{0.0f};
    glm::vec2 shopOpenButtonTargetPosition{0.0f};
    glm::vec2 shopCloseButtonHidePosition{0.0f};
    glm::vec2 shopCloseButtonTargetPosition{0.0f};
    engine::TweenHandle openShopButtonTween;
    engine::TweenHandle closeShopButtonTween;
    engine::TweenHandle shopIconRotation;
    engine::TweenHandle shopPanelTween;
    bool iconShaking = false;
};

}  // namespace velmora
