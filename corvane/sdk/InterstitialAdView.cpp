#include "corvane/sdk/InterstitialAdView.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "corvane/sdk/MediationSdk.h"
#include "engine/core/Node.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace corvane {

namespace {

using engine::Node;

struct Creative {
    const char* title;
    const char* tagline;
    std::uint32_t color;
};
// Made-up adverts; the card cycles through them.
constexpr Creative kCreatives[] = {
    {"Tile Garden", "Match tiles. Grow a garden.", 0x2FA36B},
    {"Harbor Tycoon", "Build the busiest port in the bay.", 0x2E6FD8},
    {"Sky Chef", "Cook for a city in the clouds.", 0xD9593A},
};
constexpr int kCreativeCount = static_cast<int>(std::size(kCreatives));

// Returns the node's own RectTransform and adds one only when it is lacking, so laying out a node
// twice does not give it a second.
engine::RectTransform* Rect(Node& n) {
    auto* r = n.GetComponent<engine::RectTransform>();
    return r ? r : n.AddComponent<engine::RectTransform>();
}

Node* Element(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position = glm::vec2(0.0f)) {
    Node* n = parent.CreateChild(name);
    Rect(*n)->Place(anchor, size, position);
    return n;
}

// Hit testing is off unless asked for. Only the backdrop, the card and the close button take
// touches, so the icon, the install strip and the like leave a tap to the card's button.
engine::Image* Fill(Node& n, const engine::Color& color, bool hitTarget = false) {
    auto* image = n.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = hitTarget;
    return image;
}

engine::Text* Label(Node& n, const char* text, float size, const engine::Color& color,
                    bool bold = false) {
    auto* t = n.AddComponent<engine::Text>(text);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    return t;
}

}  // namespace

// Build runs while the node is still active, and the node is switched off afterwards. The view
// stays hidden until Show.
InterstitialAdView* InterstitialAdView::Create(Node& parent) {
    Node* node = parent.CreateChild("Interstitial Ad");
    auto* view = node->AddComponent<InterstitialAdView>();
    view->Build();
    node->SetActive(false);
    return view;
}

void InterstitialAdView::Build() {
    Node& root = GetNode();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = MediationSdk::InterstitialSortOrder;
    Rect(root)->Stretch();

    // Opaque and hit-testable: the game underneath neither shows nor takes touches.
    Node* backdrop = root.CreateChild("Backdrop");
    Rect(*backdrop)->Stretch();
    Fill(*backdrop, engine::Rgb(0x0B0F1A), true);

    Node* cardNode = Element(root, "Card", {0.5f, 0.5f}, {940.0f, 1360.0f}, {0.0f, -40.0f});
    card = Fill(*cardNode, engine::Rgb(kCreatives[0].color), true);
    bodyButton = cardNode->AddComponent<engine::Button>();
    Own(bodyButton->onClick.Connect(this, &InterstitialAdView::OnBodyClicked));

    Node* sponsored = Element(*cardNode, "Sponsored", {0.5f, 1.0f}, {800.0f, 80.0f}, {0, -70});
    Label(*sponsored, "Sponsored", 44.0f, engine::Rgb(0xFFFFFF, 0.8f));
    Node* icon = Element(*cardNode, "Icon", {0.5f, 0.63f}, {360.0f, 360.0f});
    Fill(*icon, engine::Rgb(0xFFFFFF, 0.9f));
    Node* mark = Element(*icon, "Mark", {0.5f, 0.5f}, {200.0f, 200.0f});
    Fill(*mark, engine::Rgb(0x1B2440, 0.85f));
    Node* title = Element(*cardNode, "Title", {0.5f, 0.37f}, {880.0f, 140.0f});
    titleText = Label(*title, kCreatives[0].title, 100.0f, engine::Rgb(0xFFFFFF), true);
    titleText->outlineColor = engine::Rgb(0x1B2440, 0.6f);
    titleText->outlineWidth = 4.0f;
    Node* tagline = Element(*cardNode, "Tagline", {0.5f, 0.27f}, {840.0f, 130.0f});
    taglineText = Label(*tagline, kCreatives[0].tagline, 52.0f, engine::Rgb(0xFFFFFF));
    Node* install = Element(*cardNode, "Install", {0.5f, 0.12f}, {560.0f, 130.0f});
    Fill(*install, engine::Rgb(0xFFFFFF));
    Node* installLabel = install->CreateChild("Label");
    Rect(*installLabel)->Stretch();
    Label(*installLabel, "INSTALL", 62.0f, engine::Rgb(0x1B2440), true);

    Node* badge = Element(root, "Ad Badge", {0.0f, 1.0f}, {120.0f, 72.0f}, {95.0f, -95.0f});
    Fill(*badge, engine::Rgb(0xFFC531));
    Node* badgeLabel = badge->CreateChild("Label");
    Rect(*badgeLabel)->Stretch();
    Label(*badgeLabel, "AD", 46.0f, engine::Rgb(0x1B2440), true);

    Node* countdown = Element(root, "Countdown", {0.5f, 1.0f}, {600.0f, 90.0f}, {0.0f, -95.0f});
    countdownText = Label(*countdown, "", 54.0f, engine::Rgb(0xFFFFFF), true);
    countdownText->wrap = false;

    Node* close = Element(root, "Close Button", {1.0f, 1.0f}, {130.0f, 130.0f}, {-95.0f, -95.0f});
    Fill(*close, engine::Rgb(0xFFFFFF, 0.95f), true);
    closeButton = close->AddComponent<engine::Button>();
    Own(closeButton->onClick.Connect(this, &InterstitialAdView::OnCloseClicked));
    Node* cross = close->CreateChild("Label");
    Rect(*cross)->Stretch();
    Label(*cross, "X", 84.0f, engine::Rgb(0x1B2440), true);
    close->SetActive(false);
}

// Any int is a valid choice, because the number wraps around the list. The countdown text is left
// as it was, so the caller follows up with Refresh at zero elapsed time.
void InterstitialAdView::Show(int creative) {
    // The remainder keeps the sign of its left side in C++, so it is shifted up and taken again.
    // With three adverts, 4 gives 1, and -1 gives -1, then 2, then 2, which is a valid index.
    const Creative& c = kCreatives[((creative % kCreativeCount) + kCreativeCount) % kCreativeCount];
    if (card)
        card->color = engine::Rgb(c.color);
    if (titleText)
        titleText->SetText(c.title);
    if (taglineText)
        taglineText->SetText(c.tagline);
    // The view is reused, so the button may still be active from the ad before; this one has to
    // earn it again.
    if (closeButton)
        closeButton->GetNode().SetActive(false);
    GetNode().SetActive(true);
}

void InterstitialAdView::Hide() {
    GetNode().SetActive(false);
}

bool InterstitialAdView::Visible() const {
    return GetNode().ActiveInHierarchy();
}

// Works from elapsed alone, so it can be called at any rate. With a skip delay of 5 and a length
// of 15, 1.2 seconds reads "Close in 4", 5 seconds shows the button and reads "Ad ends in 10", and
// 15 seconds reads "Ad finished", or nothing when the ad closes by itself.
void InterstitialAdView::Refresh(double elapsed, const MediationSimulationSettings& simulation,
                                 bool autoCloses) {
    const bool closable = elapsed >= simulation.skipDelay;
    // The node is touched only when its state has to change, not on every frame.
    if (closeButton && closeButton->GetNode().ActiveSelf() != closable)
        closeButton->GetNode().SetActive(closable);
    if (!countdownText)
        return;
    // Rounds up, so 0.2 seconds left still reads 1 and the count does not reach 0 early. Negative
    // time counts as 0.
    const auto secondsLeft = [](double s) { return static_cast<int>(std::ceil(std::max(s, 0.0))); };
    if (!closable)
        countdownText->SetText(
            fmt::format("Close in {}", secondsLeft(simulation.skipDelay - elapsed)));
    else if (elapsed < simulation.adLength)
        countdownText->SetText(
            fmt::format("Ad ends in {}", secondsLeft(simulation.adLength - elapsed)));
    else
        countdownText->SetText(autoCloses ? "" : "Ad finished");
}

// The result is ignored: MediationSdk checks the skip delay itself and leaves the ad up when the
// tap came too soon.
void InterstitialAdView::OnCloseClicked() {
    MediationSdk::CloseInterstitial();
}

void InterstitialAdView::OnBodyClicked() {
    MediationSdk::ClickInterstitial();
}

}  // namespace corvane
