#include "velmora/prefabs/LevelUiPrefab.h"

#include "corvane/ui/ButtonAudioController.h"
#include "corvane/ui/UIManager.h"
#include "corvane/ui/UIScreen.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiBuild.h"
#include "velmora/ui/animations/ClickUIButtonAnimation.h"
#include "velmora/ui/animations/UIElementStateAnimations.h"
#include "velmora/ui/animations/UILineVfxAnimations.h"
#include "velmora/ui/hints/HoldToRunHint.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"
#include "velmora/ui/mainmenu/StageInfoPanel.h"

namespace velmora {

namespace {

using engine::Node;
using namespace engine::uibuild;

Node* Screen(Node& container, const char* name, corvane::GameState state) {
    Node* n = Stretched(container, name);
    n->AddComponent<corvane::UIScreen>()->state = state;
    return n;
}

// OutBack runs slightly past the target before settling and InBack draws back before leaving, so
// showing and hiding mirror each other.
UIElementStateAnimations* Animated(Node& element, float duration, float showDelay) {
    auto* a = element.AddComponent<UIElementStateAnimations>();
    a->duration = duration;
    a->showDelay = showDelay;
    a->easeShow = engine::Ease::OutBack;
    a->easeHide = engine::Ease::InBack;
    return a;
}

void Pressable(engine::Button* button, bool bounce = true) {
    if (!button)
        return;
    Node& n = button->GetNode();
    if (bounce)
        n.AddComponent<ClickUIButtonAnimation>();  // finds the button on its node
    n.AddComponent<corvane::ButtonAudioController>();
}

// A slanted bright bar that glides across `element` again and again.
void Sweep(Node& element, float height, float moveDuration) {
    Node* line = Element(element, "Sweep", {0.5f, 0.5f}, {46.0f, height});
    line->SetEulerAngles({0.0f, 0.0f, -18.0f});
    auto* image = Fill(*line, engine::Rgb(0xFFFFFF, 0.55f));
    element
        .AddComponent<UILineVfxAnimations>(
            UILineVfxAnimations::Refs{.lineRectTransform = Rect(*line), .lineImage = image})
        ->moveDuration = moveDuration;
}

}  // namespace

LevelUi LevelUiPrefab::Build(Node& root) {
    engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = kSortOrder;
    Rect(root)->Stretch();

    LevelUi ui;
    Node* screens = Stretched(root, "Screens");
    Node* menuScreen = Screen(*screens, "Menu", corvane::GameState::Menu);
    Screen(*screens, "Game", corvane::GameState::Game);
    Screen(*screens, "Level Complete", corvane::GameState::LevelComplete);

    ui.menu = MainMenuScreenPrefab::Build(*menuScreen);
    // Everything of the menu but the countdown, which plays on after the menu has gone.
    Animated(ui.menu.vibrationButton->GetNode(), 0.3f, 0.0f);
    Animated(ui.menu.soundButton->GetNode(), 0.3f, 0.05f);
    Animated(ui.menu.currency->GetNode(), 0.3f, 0.1f);
    Animated(ui.menu.stageInfo->GetNode(), 0.35f, 0.15f);
    Animated(ui.menu.botPanel->GetNode(), 0.35f, 0.2f);
    Pressable(ui.menu.startButton);
    Pressable(ui.menu.vibrationButton);
    Pressable(ui.menu.soundButton);
    Pressable(ui.menu.shop.openButton);
    Pressable(ui.menu.shop.closeButton);
    Sweep(ui.menu.startButton->GetNode(), 260.0f, 1.6f);

    // A newcomer's hint under the stage label, clear of the racers and the menu's controls,
    // until the first hold.
    Node* hint = Element(root, "Hold To Run Hint", {0.5f, 1.0f}, {620.0f, 180.0f}, {0.0f, -470.0f});
    Node* finger = Element(*hint, "Finger", {0.0f, 0.5f}, {110.0f, 110.0f}, {80.0f, 0.0f});
    Fill(*finger, engine::Rgb(0xFFFFFF, 0.95f), Disc());
    Node* ring = Element(*finger, "Ring", {0.5f, 0.5f}, {150.0f, 150.0f});
    Fill(*ring, engine::Rgb(0xFFFFFF, 0.35f), Disc());
    Node* caption =
        Element(*hint, "Caption", {0.0f, 0.5f}, {440.0f, 120.0f}, {160.0f, 0.0f}, {0.0f, 0.5f});
    Label(*caption, "HOLD TO RUN", 74.0f, engine::Rgb(0xFFFFFF), engine::TextAlignment::MiddleLeft,
          7.0f);
    hint->AddComponent<HoldToRunHint>();

    // The results listen from the scene's start, so they live outside the screens.
    Node* results = Stretched(root, "Results");
    ui.results = LevelCompleteScreenPrefab::Build(*results);
    // The close area is the whole dimmed background: a click and a buzz, no bounce.
    Pressable(ui.results.closePanelButton, false);
    Pressable(ui.results.continueButton);
    // The sweep crosses the place, which is scaled away while the panel is closed.
    if (ui.results.stageCompletePanel)
        if (Node* place = ui.results.stageCompletePanel->placeInfoPanel)
            Sweep(*place, 330.0f, 1.5f);

    auto* manager = root.AddComponent<corvane::UIManager>(
        corvane::UIManager::Refs{.screensContainer = screens,
                                 .turnedOffVibrationIcons = {ui.menu.vibrationOffIcon},
                                 .turnedOffSoundIcons = {ui.menu.soundOffIcon}});
    manager->Own(ui.menu.vibrationButton->onClick.Connect(
        manager, &corvane::UIManager::OnToggleVibrationButtonClick));
    manager->Own(ui.menu.soundButton->onClick.Connect(
        manager, &corvane::UIManager::OnToggleSoundButtonClick));
    ui.manager = manager;
    return ui;
}

}  // namespace velmora
