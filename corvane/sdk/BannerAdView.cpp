/*
 * Builds a banner out of engine UI nodes: a canvas root that is switched on and off, and a strip
 * inside it that moves between the top and bottom edges. Create must run Build first, since
 * SetPosition works on the strip that Build makes.
 */
#include "corvane/sdk/BannerAdView.h"

#include "engine/core/Node.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace corvane {

namespace {

// Reuses the node's RectTransform if it has one and adds it otherwise, so callers can use the
// result without a null check.
engine::RectTransform* Rect(engine::Node& n) {
    auto* r = n.GetComponent<engine::RectTransform>();
    return r ? r : n.AddComponent<engine::RectTransform>();
}

}  // namespace

BannerAdView* BannerAdView::Create(engine::Node& parent) {
    engine::Node* node = parent.CreateChild("Banner Ad");
    auto* view = node->AddComponent<BannerAdView>();
    view->Build();
    // Hidden only after Build, so the banner is complete before SetVisible(true) first shows it.
    node->SetActive(false);
    return view;
}

void BannerAdView::Build() {
    engine::Node& root = GetNode();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = MediationSdk::BannerSortOrder;
    Rect(root)->Stretch();

    engine::Node* s = root.CreateChild("Strip");
    strip = s;
    // A banner takes the touches that land on it, as it would on a phone.
    auto* back = s->AddComponent<engine::Image>();
    back->color = engine::Rgb(0xF2F4F8);
    auto* top = s->CreateChild("Edge");
    // Anchored to the strip's own upper side, so this 6-unit line stays there in both banner
    // positions.
    Rect(*top)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    Rect(*top)->SetPivot({0.5f, 1.0f});
    Rect(*top)->SetSizeDelta({0.0f, 6.0f});
    top->AddComponent<engine::Image>()->color = engine::Rgb(0xC9CED8);

    engine::Node* badge = s->CreateChild("Ad Badge");
    Rect(*badge)->Place({0.0f, 0.5f}, {96.0f, 60.0f}, {80.0f, 0.0f});
    badge->AddComponent<engine::Image>()->color = engine::Rgb(0xFFC531);
    engine::Node* badgeLabel = badge->CreateChild("Label");
    Rect(*badgeLabel)->Stretch();
    auto* badgeText = badgeLabel->AddComponent<engine::Text>("AD");
    badgeText->fontSize = 40.0f;
    badgeText->bold = true;
    badgeText->color = engine::Rgb(0x1B2440);

    engine::Node* label = s->CreateChild("Label");
    Rect(*label)->Place({0.5f, 0.5f}, {820.0f, 120.0f}, {60.0f, 0.0f});
    auto* text = label->AddComponent<engine::Text>("Harbor Tycoon - play free");
    text->fontSize = 52.0f;
    text->bold = true;
    text->wrap = false;
    text->color = engine::Rgb(0x1B2440);
    // Sets the strip's anchors and size for the first time; strip must already be assigned, or the
    // call would return without effect.
    SetPosition(BannerPosition::BottomCenter);
}

void BannerAdView::SetPosition(BannerPosition position) {
    engine::Node* s = strip.Get();
    if (!s)
        return;
    // Any position other than TopCenter goes to the bottom. Anchor and pivot share y, so the strip
    // grows into the screen: at y = 0 it covers the lowest 170 units, at y = 1 it hangs 170 down
    // from the top.
    const float y = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
    auto* r = Rect(*s);
    r->SetAnchors({0.0f, y}, {1.0f, y});
    r->SetPivot({0.5f, y});
    r->SetAnchoredPosition({0.0f, 0.0f});
    // The anchors span the full width, so a width delta of 0 means exactly as wide as the parent.
    r->SetSizeDelta({0.0f, Height});
}

void BannerAdView::SetVisible(bool visible) {
    // Compares the node's own flag, so a call that changes nothing is skipped.
    if (GetNode().ActiveSelf() != visible)
        GetNode().SetActive(visible);
}

// Takes the parents into account: after SetVisible(true) this is still false while a parent is
// inactive.
bool BannerAdView::Visible() const {
    return GetNode().ActiveInHierarchy();
}

}  // namespace corvane
