#pragma once

#include "velmora/prefabs/ShopPrefab.h"

namespace engine {
class Button;
class InputField;
class Node;
}  // namespace engine

namespace velmora {

class CurrencyUIUpdate;
class MainMenuBotPanel;
class StageInfoPanel;
class UITimerCountController;

// What the menu screen's builder hands back for wiring.
struct MainMenuScreen {
    engine::Node* root = nullptr;
    engine::Button* startButton = nullptr;
    engine::InputField* playerNameInputField = nullptr;
    engine::Button* vibrationButton = nullptr;
    engine::Button* soundButton = nullptr;
    engine::Node* vibrationOffIcon = nullptr;  // hidden at first
    engine::Node* soundOffIcon = nullptr;      // hidden at first
    UITimerCountController* timerCountController = nullptr;
    MainMenuBotPanel* botPanel = nullptr;
    CurrencyUIUpdate* currency = nullptr;
    StageInfoPanel* stageInfo = nullptr;
    ShopUi shop;
};

// The menu screen: stage label at the top, coin counter top right, vibration and sound
// switches top left, the 3-2-1 countdown and the "GO!" caption in the middle, and the
// bottom panel with the name field and the big start button, and the skin shop.
class MainMenuScreenPrefab {
  public:
    // Lays the screen out in a full-size child of parent. Adds a canvas to parent when
    // there is none at or above it.
    static MainMenuScreen Build(engine::Node& parent);
};

}  // namespace velmora
