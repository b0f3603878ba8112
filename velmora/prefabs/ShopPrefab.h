#pragma once

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace velmora {

class MainMenuBotPanel;
class ShopGoalLabel;
class ShopPanelController;
class SkinsSpawnManager;
class UISkinElementController;

// What the shop's builder hands back for wiring.
struct ShopUi {
    ShopPanelController* controller = nullptr;
    SkinsSpawnManager* spawner = nullptr;
    engine::Button* openButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* icon = nullptr;
    ShopGoalLabel* goal = nullptr;
};

// The skin shop of the menu screen: the round shop button at the right with its shirt
// icon, the close button at the left, and the panel of skin tiles that slides up from the
// bottom, five tiles to a row.
class ShopPrefab {
  public:
    static constexpr int kColumns = 5;
    static constexpr float kTileWidth = 188.0f;
    static constexpr float kTileHeight = 236.0f;
    static constexpr float kTileGap = 14.0f;
    static constexpr float kPanelHeight = 940.0f;
    // The strip at the bottom that the ad banner covers.
    static constexpr float kBannerClearance = 170.0f;

    // Builds under the menu screen's root; the panel lies above the bottom panel.
    static ShopUi Build(engine::Node& menuRoot, MainMenuBotPanel* botPanel);
    // One tile under `container` at grid place `index`.
    static UISkinElementController* BuildTile(engine::Node& container, int index);
};

}  // namespace velmora
