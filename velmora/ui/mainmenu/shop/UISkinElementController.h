/*
 * Declares a shop tile that joins a skin's catalogue values with its tap and animation state.
 * SkinsSpawnManager calls SetData once after creating the tile and RunOpenAnimation at each
 * opening, with ResetElementAnimation before it when the tile is shown again.
 */
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
class Texture;
}  // namespace engine

namespace velmora {

// One shop tile: the skin's preview and price, its owned, selected and affordable
// states, and the tap that buys or selects it.
class UISkinElementController : public engine::Component {
  public:
    // Configured on the tile template.
    engine::Node* elementTransform = nullptr;
    engine::Image* skinImageHolder = nullptr;
    engine::Text* priceText = nullptr;
    engine::Image* selectBorderImage = nullptr;
    // Hidden by SetData for an owned skin and shrunk to zero by a purchase.
    engine::Node* pricePanel = nullptr;
    engine::Image* canBuyImage = nullptr;
    engine::Image* canBuyPriceIconImage = nullptr;
    engine::Button* buyButton = nullptr;

    void SetData(int skinId, std::shared_ptr<engine::Texture> skinSprite, float skinPrice,
                 bool isBought, bool isSelected);
    // The delay is in seconds; the tile accepts taps 0.3 s after it has passed, when the growth
    // ends.
    void RunOpenAnimation(float delay);
    void ResetElementAnimation();
    void DeselectElement();
    void OnButtonClick();

    int SkinID() const { return skinID; }
    bool IsBought() const { return isBought; }
    bool IsSelected() const { return isSelected; }
    float SkinPrice() const { return skinPrice; }
    bool ElementActivated() const { return elementActivated; }
    bool CanBuySkinIsSet() const { return canBuySkinIsSet; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void TryBuySkin();
    void SetBuyState(bool canBuy);
    void FadeSelectBorder(float alpha);

    int skinID = 0;
    bool isBought = false;
    bool isSelected = false;
    float skinPrice = 0.0f;
    // Gates OnButtonClick: false from a reset until the entrance has finished.
    bool elementActivated = false;
    // The affordability last noted, which Update compares with the balance and TryBuySkin relies
    // on.
    bool canBuySkinIsSet = false;
    // Separate handles let a new tween stop the one it replaces without touching the others.
    engine::TweenHandle selectFadeTween;
    engine::TweenHandle canBuyBgTween;
    engine::TweenHandle canBuyIconTween;
    engine::TweenHandle scaleTween;
    engine::TweenHandle pricePanelTween;
};

}  // namespace velmora
