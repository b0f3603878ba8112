#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
class Texture;
}  // namespace engine

namespace velmora {

// What a skin tile is built with. Optional: the owned/equipped badge where the price
// was, its caption, and the dim cover of a skin the balance cannot buy yet.
struct UISkinElementRefs {
    engine::Required<engine::Node*> elementTransform;
    engine::Required<engine::Image*> skinImageHolder;
    engine::Required<engine::Text*> priceText;
    engine::Required<engine::Image*> selectBorderImage;
    engine::Required<engine::Node*> pricePanel;
    engine::Required<engine::Image*> canBuyImage;
    engine::Required<engine::Image*> canBuyPriceIconImage;
    engine::Required<engine::Button*> buyButton;
    engine::Node* ownedMark = nullptr;
    engine::Text* ownedMarkText = nullptr;
    engine::Image* ownedMarkImage = nullptr;
    engine::Image* lockedImage = nullptr;
};

// One shop tile: the skin's preview and price, its owned, selected and affordable
// states, and the tap that buys or selects it. The four states look apart: equipped
// (gold frame and badge), owned (badge, no price), affordable (green glow, gold coin) and
// locked (dimmed, grey coin).
class UISkinElementController : public engine::Component, public UISkinElementRefs {
  public:
    using Refs = UISkinElementRefs;
    explicit UISkinElementController(Refs refs) : Refs(std::move(refs)) {}

    static constexpr const char* kOwnedCaption = "OWNED";
    static constexpr const char* kEquippedCaption = "EQUIPPED";
    // How far the locked cover dims a tile.
    static constexpr float kLockedAlpha = 0.55f;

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
    // The badge of an owned tile: "EQUIPPED" on the selected one, "OWNED" on the others.
    void ShowOwnedMark();

    int skinID = 0;
    bool isBought = false;
    bool isSelected = false;
    float skinPrice = 0.0f;
    bool elementActivated = false;
    bool canBuySkinIsSet = false;
    engine::TweenHandle selectFadeTween;
    engine::TweenHandle canBuyBgTween;
    engine::TweenHandle canBuyIconTween;
    engine::TweenHandle scaleTween;
    engine::TweenHandle pricePanelTween;
    engine::TweenHandle lockedTween;
    engine::TweenHandle ownedMarkTween;
};

}  // namespace velmora
