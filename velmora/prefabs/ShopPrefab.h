#pragma once

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace velmora {

class MainMenuBotPanel;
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
};

// The skin shop of the menu screen: the round shop button at the right with its shirt
// icon, the close button at the left, and the panel of skin tiles that slides up from the
// bottom, four tiles to a row.
class ShopPrefab {
  public:
    static constexpr int kColumns = 4;
    static constexpr float kTileWidth = 236.0f;
    static constexpr float kTileHeight = 286.0f;
    static constexpr float kTileGap = 22.0f;
    static constexpr float kPanelHeight = 1210.0f;

    // Builds under the menu screen's root; the panel lies above the bottom panel.
    static ShopUi Build(engine::Node& menuRoot, MainMenuBotPanel* botPanel);
    // One tile under `container` at grid place `index`.
    static UISkinElementController* BuildTile(engine::Node& container, int index);
};

}  // namespace velmora
