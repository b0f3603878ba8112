#include "velmora/ui/mainmenu/shop/UISkinElementController.h"

#include <cmath>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "velmora/skins/SkinsManager.h"

namespace velmora {

using corvane::GameCurrencyManager;
using engine::Ease;
using engine::Tween;

namespace {
const engine::Color kEquippedBadge = engine::Rgb(0xFFC83D);
const engine::Color kEquippedInk = engine::Rgb(0x3A2200);
const engine::Color kOwnedBadge = engine::Rgb(0x3B4A7A);
const engine::Color kOwnedInk = engine::Rgb(0xFFFFFF);

}  // namespace

void UISkinElementController::Awake() {
    if (buyButton)
        Own(buyButton->onClick.Connect(this, &UISkinElementController::OnButtonClick));
}

void UISkinElementController::OnDestroy() {
    selectFadeTween.Kill();
    canBuyBgTween.Kill();
    canBuyIconTween.Kill();
    scaleTween.Kill();
    pricePanelTween.Kill();
    lockedTween.Kill();
    ownedMarkTween.Kill();
}

void UISkinElementController::SetData(int skinId, std::shared_ptr<engine::Texture> skinSprite,
                                      float price, bool bought, bool selected) {
    skinID = skinId;
    skinPrice = price;
    isBought = bought;
    isSelected = selected;
    if (skinImageHolder)
        skinImageHolder->texture = std::move(skinSprite);
    if (priceText)
        priceText->SetText(GameCurrencyManager::GetDisplayString(skinPrice));

    if (isBought && pricePanel)
        pricePanel->SetActive(false);
    ownedMarkTween.Kill();
    if (ownedMark) {
        ownedMark->SetActive(isBought);
        ownedMark->SetLocalScale(glm::vec3(1.0f));
    }

    selectFadeTween.Kill();
    if (selectBorderImage)
        selectBorderImage->SetAlpha(isSelected ? 1.0f : 0.0f);
    if (isSelected)
        SkinsManager::SkinSelected(this, skinID);

    ShowOwnedMark();

    ResetElementAnimation();
    canBuySkinIsSet = skinPrice <= GameCurrencyManager::CurrencyAmount();
    SetBuyState(canBuySkinIsSet);
}

void UISkinElementController::ShowOwnedMark() {
    if (ownedMarkText) {
        ownedMarkText->SetText(isSelected ? kEquippedCaption : kOwnedCaption);
        ownedMarkText->color = isSelected ? kEquippedInk : kOwnedInk;
    }
    if (ownedMarkImage)
        ownedMarkImage->color = isSelected ? kEquippedBadge : kOwnedBadge;
}

void UISkinElementController::ResetElementAnimation() {
    scaleTween.Kill();
    if (elementTransform)
        elementTransform->SetLocalScale(glm::vec3(0.0f));
    // Taps are refused from here until the next entrance ends.
    elementActivated = false;
    canBuySkinIsSet = false;
}

void UISkinElementController::RunOpenAnimation(float delay) {
    scaleTween.Kill();
    // With nothing to scale, no completion would come and the tile would go on refusing taps.
    if (!elementTransform) {
        elementActivated = true;
        return;
    }
    scaleTween = Tween::DoScale(*elementTransform, 1.0f, 0.3f)
                     .SetEase(Ease::OutBack)
                     .SetDelay(delay)
                     .OnComplete([this] { elementActivated = true; });
}

void UISkinElementController::SetBuyState(bool canBuy) {
    canBuyBgTween.Kill();
    canBuyIconTween.Kill();
    lockedTween.Kill();
    // An owned skin is neither for sale nor locked.
    const bool glow = canBuy && !isBought;
    const float alpha = glow ? 1.0f : 0.0f;
    const Ease ease = glow ? Ease::OutSine : Ease::InSine;
    if (canBuyImage)
        canBuyBgTween = engine::FadeTo(canBuyImage, alpha, 0.3f).SetEase(ease);
    if (canBuyPriceIconImage)
        canBuyIconTween = engine::FadeTo(canBuyPriceIconImage, alpha, 0.3f).SetEase(ease);
    if (lockedImage)
        lockedTween = engine::FadeTo(lockedImage, !canBuy && !isBought ? kLockedAlpha : 0.0f, 0.3f)
                          .SetEase(Ease::InOutSine);
}

void UISkinElementController::Update() {
    if (isBought)
        return;
    // Affordability follows the balance while the shop is open.
    const bool affordable = skinPrice <= GameCurrencyManager::CurrencyAmount();
    // Comparing with the stored flag starts a fade when affordability flips, not on each frame.
    if (affordable && !canBuySkinIsSet) {
        canBuySkinIsSet = true;
        SetBuyState(true);
    } else if (!affordable && canBuySkinIsSet) {
        canBuySkinIsSet = false;
        SetBuyState(false);
    }
}

void UISkinElementController::FadeSelectBorder(float alpha) {
    selectFadeTween.Kill();
    if (selectBorderImage)
        selectFadeTween = engine::FadeTo(selectBorderImage, alpha, 0.3f).SetEase(Ease::Flash);
}

void UISkinElementController::DeselectElement() {
    isSelected = false;
    FadeSelectBorder(0.0f);
    ShowOwnedMark();
}

void UISkinElementController::OnButtonClick() {
    if (!elementActivated)
        return;
    if (isBought && !isSelected) {
        corvane::SaveManager::Batch saves;  // the old and the new selection in one write
        isSelected = true;
        FadeSelectBorder(1.0f);
        SkinsManager::SkinSelected(this, skinID);
        ShowOwnedMark();
        SkinsManager::ApplySkin();
        return;
    }
    TryBuySkin();
}

void UISkinElementController::TryBuySkin() {
    if (!canBuySkinIsSet || isBought)
        return;
    // The shown state is refreshed once a frame, and another tile tapped in this frame may
    // have spent the coins already.
    if (skinPrice > GameCurrencyManager::CurrencyAmount()) {
        canBuySkinIsSet = false;
        SetBuyState(false);
        return;
    }
    // Ownership, the selection and the price reach the disk together, in one write.
    corvane::SaveManager::Batch saves;
    isBought = true;
    isSelected = true;
    FadeSelectBorder(1.0f);
    SkinsManager::SkinSelected(this, skinID);
    if (pricePanel) {
        pricePanelTween.Kill();
        pricePanelTween = Tween::DoScale(*pricePanel, 0.0f, 0.3f).SetEase(Ease::InBack);
    }
    SetBuyState(false);
    ShowOwnedMark();
    if (ownedMark) {
        ownedMarkTween.Kill();
        ownedMark->SetActive(true);
        ownedMark->SetLocalScale(glm::vec3(0.0f));
        ownedMarkTween =
            Tween::DoScale(*ownedMark, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.25f);
    }
    SkinsManager::SkinBought(skinID);
    SkinsManager::ApplySkin();
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() -
                                           static_cast<corvane::Coins>(std::lround(skinPrice)));
    // Saved with the purchase: a crash later in the run must not hand the price back.
    GameCurrencyManager::SaveCurrencyAmount();
}

}  // namespace velmora
