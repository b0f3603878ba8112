#include "velmora/prefabs/ShopPrefab.h"

#include <string>

#include "corvane/ui/ButtonAudioController.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuild.h"
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"
#include "velmora/ui/mainmenu/shop/ShopGoalLabel.h"
#include "velmora/ui/mainmenu/shop/ShopPanelController.h"
#include "velmora/ui/mainmenu/shop/SkinsSpawnManager.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"

namespace velmora {

using engine::Node;
using engine::Rgb;
using engine::TextAlignment;
using namespace engine::uibuild;

namespace {

const engine::Color kWhite = Rgb(0xFFFFFF);
const engine::Color kGold = Rgb(0xFFC83D);

// Callers pass a size in texels at a quarter or half of the drawn size with the same proportions,
// so stretching keeps the corners round. A 188 by 236 card uses 47 by 59 with radius 12, which
// shows as a corner of about 48 units.
std::shared_ptr<engine::Texture> Rounded(int w, int h, int r) {
    return engine::Texture::RoundedRect(w, h, r);
}

// A gold coin: a dark rim under a bright face.
engine::Image* Coin(Node& parent, const char* name, glm::vec2 size, glm::vec2 position,
                    engine::Color rim, engine::Color face) {
    // The anchor is the middle of the parent's left edge while the pivot stays central, so a 40
    // unit coin at x 26 covers 6 to 46. The face takes 74 percent of that, 29.6 units, and leaves
    // the rim showing around it.
    Node* coin = Element(parent, name, {0.0f, 0.5f}, size, position);
    Fill(*coin, rim, Disc());
    Node* f = Element(*coin, "Face", {0.5f, 0.5f}, size * 0.74f);
    return Fill(*f, face, Disc());
}

// A T-shirt drawn from blocks: body, two sleeves and a collar notch.
void ShirtIcon(Node& icon, const engine::Color& color) {
    Node* body = Element(icon, "Body", {0.5f, 0.5f}, {56.0f, 62.0f}, {0.0f, -8.0f});
    Fill(*body, color, Rounded(28, 31, 5));
    // The side value mirrors both the offset and the tilt, so one sleeve leans 35 degrees one way
    // at x -36 and the other leans the opposite way at x 36.
    for (float side : {-1.0f, 1.0f}) {
        Node* sleeve = Element(icon, "Sleeve", {0.5f, 0.5f}, {30.0f, 34.0f}, {side * 36.0f, 12.0f});
        sleeve->SetLocalEulerAngles({0.0f, 0.0f, side * -35.0f});
        Fill(*sleeve, color, Rounded(15, 17, 4));
    }
    Node* shoulders = Element(icon, "Shoulders", {0.5f, 0.5f}, {74.0f, 24.0f}, {0.0f, 22.0f});
    Fill(*shoulders, color, Rounded(37, 12, 5));
    // The collar comes last because it has to cover the shoulders. Its fixed purple is meant to
    // read as a gap in the shirt, so it does not follow the colour argument.
    Node* collar = Element(icon, "Collar", {0.5f, 0.5f}, {24.0f, 14.0f}, {0.0f, 30.0f});
    Fill(*collar, Rgb(0x7B2FF7), Disc());
}

// Makes a disc button with a darker disc 10 units lower as its shadow. Only the face takes
// raycasts, while the Button sits on the parent node. The face is handed back through the
// reference so that callers can hang icons and captions on it.
engine::Button* RoundButton(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot,
                            glm::vec2 position, float size, engine::Color color, Node*& face) {
    Node* n = Element(parent, name, anchor, {size, size}, position, pivot);
    Node* shadow = Element(*n, "Shadow", {0.5f, 0.5f}, {size, size}, {0.0f, -10.0f});
    Fill(*shadow, Rgb(0x3A1A7A), Disc());
    face = Stretched(*n, "Face");
    Fill(*face, color, Disc(), true);
    return n->AddComponent<engine::Button>();
}

}  // namespace

UISkinElementController* ShopPrefab::BuildTile(Node& container, int index) {
    engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
    const int col = index % kColumns;
    const int row = index / kColumns;
    const float totalWidth = kColumns * kTileWidth + (kColumns - 1) * kTileGap;
    const glm::vec2 position(-totalWidth * 0.5f + kTileWidth * 0.5f + col * (kTileWidth + kTileGap),
                             -kTileHeight * 0.5f - row * (kTileHeight + kTileGap));
    Node* tile = Element(container, ("Skin Tile " + std::to_string(index)).c_str(), {0.5f, 1.0f},
                         {kTileWidth, kTileHeight}, position);

    // Back to front: the selected frame, the card, the affordable glow, the preview, the
    // locked cover, the price strip and the owned badge in its place.
    Node* frame =
        Element(*tile, "Select Frame", {0.5f, 0.5f}, {kTileWidth + 20.0f, kTileHeight + 20.0f});
    auto* frameImage = Fill(*frame, kGold, Rounded(52, 64, 14));
    Node* card = Stretched(*tile, "Card");
    Fill(*card, Rgb(0xE9EDF7), Rounded(47, 59, 12), true);
    Node* glow = Element(*tile, "Can Buy", {0.5f, 0.5f}, {kTileWidth - 12.0f, kTileHeight - 12.0f});
    auto* glowImage = Fill(*glow, Rgb(0x8CF0A0), Rounded(44, 56, 11));
    Node* preview = Element(*tile, "Preview", {0.5f, 1.0f},
                            {kTileWidth - 24.0f, kTileWidth - 24.0f}, {0.0f, -12.0f}, {0.5f, 1.0f});
    auto* previewImage = Fill(*preview, kWhite);
    Node* locked = Stretched(*tile, "Locked", 6.0f);
    auto* lockedImage = Fill(*locked, Rgb(0x1B2440), Rounded(44, 56, 11));

    Node* price = Element(*tile, "Price", {0.5f, 0.0f}, {kTileWidth - 20.0f, 56.0f}, {0.0f, 36.0f});
    Fill(*price, Rgb(0x1B2440, 0.9f), Rounded(42, 14, 7));
    Coin(*price, "Coin", {40.0f, 40.0f}, {26.0f, 0.0f}, Rgb(0x6B6F80), Rgb(0x9EA3B5));
    engine::Image* coinLit =
        Coin(*price, "Coin Lit", {40.0f, 40.0f}, {26.0f, 0.0f}, Rgb(0xB8860B), kGold);
    Node* amount =
        Element(*price, "Amount", {1.0f, 0.5f}, {118.0f, 56.0f}, {-10.0f, 0.0f}, {1.0f, 0.5f});
    auto* amountText = Label(*amount, "0", 38.0f, kWhite, TextAlignment::MiddleRight, 3.0f);

    Node* owned = Element(*tile, "Owned", {0.5f, 0.0f}, {kTileWidth - 20.0f, 56.0f}, {0.0f, 36.0f});
    auto* ownedImage = Fill(*owned, Rgb(0x3B4A7A), Rounded(42, 14, 7));
    Node* ownedCaption = Stretched(*owned, "Caption", 4.0f);
    auto* ownedText = Label(*ownedCaption, UISkinElementController::kOwnedCaption, 32.0f, kWhite,
                            TextAlignment::MiddleCenter);
    owned->SetActive(false);

    auto* button = tile->AddComponent<engine::Button>();
    tile->AddComponent<corvane::ButtonAudioController>();
    auto* c = tile->AddComponent<UISkinElementController>(
        UISkinElementController::Refs{.elementTransform = tile,
                                      .skinImageHolder = previewImage,
                                      .priceText = amountText,
                                      .selectBorderImage = frameImage,
                                      .pricePanel = price,
                                      .canBuyImage = glowImage,
                                      .canBuyPriceIconImage = coinLit,
                                      .buyButton = button,
                                      .ownedMark = owned,
                                      .ownedMarkText = ownedText,
                                      .ownedMarkImage = ownedImage,
                                      .lockedImage = lockedImage});
    lockedImage->SetAlpha(0.0f);
    glowImage->SetAlpha(0.0f);
    coinLit->SetAlpha(0.0f);
    return c;
}

ShopUi ShopPrefab::Build(Node& menuRoot, MainMenuBotPanel* botPanel) {
    ShopUi out;
    Node* shop = Stretched(menuRoot, "Shop");

    // The panel: over the bottom of the screen, leaving the racer in view above it.
    Node* panel = Element(*shop, "Shop Panel", {0.5f, 0.0f},
                          {1080.0f, kPanelHeight + kBannerClearance}, {0.0f, 0.0f}, {0.5f, 0.0f});
    Fill(*panel, Rgb(0x2A1F5C, 0.94f), Rounded(270, 268, 40), true);
    Node* title = Element(*panel, "Title", {0.5f, 1.0f}, {700.0f, 100.0f}, {0.0f, -62.0f});
    Label(*title, "SKINS", 80.0f, kWhite, TextAlignment::MiddleCenter, 7.0f);
    Node* goal = Element(*panel, "Goal", {0.5f, 1.0f}, {1000.0f, 60.0f}, {0.0f, -138.0f});
    // On the shop's node, so that it follows the balance while the panel is hidden too.
    out.goal = shop->AddComponent<ShopGoalLabel>(ShopGoalLabel::Refs{
        .goalText = Label(*goal, "", 44.0f, kGold, TextAlignment::MiddleCenter, 3.0f)});
    Node* tiles =
        Element(*panel, "Tiles", {0.5f, 1.0f}, {1080.0f, 10.0f}, {0.0f, -190.0f}, {0.5f, 1.0f});
    out.panel = panel;

    // On the shop's node, which stays active while the panel is hidden.
    out.spawner = shop->AddComponent<SkinsSpawnManager>(SkinsSpawnManager::Refs{
        .skinsSpawnContainer = tiles, .tileTemplate = &ShopPrefab::BuildTile});

    // Open button, right side, above the bottom panel.
    Node* openFace = nullptr;
    out.openButton = RoundButton(*shop, "Shop Open Button", {1.0f, 0.0f}, {1.0f, 0.5f},
                                 {-36.0f, 1010.0f}, 178.0f, Rgb(0x9B5CFF), openFace);
    Node* icon = Element(*openFace, "Shop Icon", {0.5f, 0.5f}, {120.0f, 120.0f}, {0.0f, 10.0f});
    ShirtIcon(*icon, kWhite);
    out.icon = icon;
    Node* caption = Element(*openFace, "Caption", {0.5f, 0.0f}, {200.0f, 50.0f}, {0.0f, 30.0f});
    Label(*caption, "SHOP", 40.0f, kGold, TextAlignment::MiddleCenter, 4.0f);

    // Close button, left side, just above the panel.
    Node* closeFace = nullptr;
    out.closeButton = RoundButton(*shop, "Shop Close Button", {0.0f, 0.0f}, {0.0f, 0.5f},
                                  {36.0f, kPanelHeight + kBannerClearance + 100.0f}, 150.0f,
                                  Rgb(0xFF4D6D), closeFace);
    for (float angle : {45.0f, -45.0f}) {
        Node* bar = Element(*closeFace, "Cross", {0.5f, 0.5f}, {88.0f, 20.0f});
        bar->SetLocalEulerAngles({0.0f, 0.0f, angle});
        Fill(*bar, kWhite, Rounded(44, 10, 5));
    }

    out.controller = shop->AddComponent<ShopPanelController>(
        ShopPanelController::Refs{.shopPanel = Rect(*panel),
                                  .shopOpenButtonTransform = Rect(out.openButton->GetNode()),
                                  .shopCloseButtonTransform = Rect(out.closeButton->GetNode()),
                                  .shopIconTransform = icon,
                                  .shopOpenPanelButton = out.openButton,
                                  .shopClosePanelButton = out.closeButton,
                                  .mainMenuBotPanel = botPanel});
    return out;
}

}  // namespace velmora
