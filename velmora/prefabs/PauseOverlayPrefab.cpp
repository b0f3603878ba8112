#include "velmora/prefabs/PauseOverlayPrefab.h"

#include "corvane/ui/ButtonAudioController.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "velmora/ui/pause/PauseMenuController.h"

namespace velmora {

namespace {

using engine::Node;
using engine::Rgb;
using namespace engine::uibuild;

struct MadeButton {
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
};

// Makes one 640 by 150 button, y measured from the panel's top edge. Callers step y by 180, which
// leaves 180 - 150 = 30 between neighbours.
MadeButton Wide(Node& panel, const char* name, const char* text, float y, engine::Color face) {
    Node* n = Element(panel, name, {0.5f, 1.0f}, {640.0f, 150.0f}, {0.0f, y});
    Fill(*n, face, engine::Texture::RoundedRect(128, 30, 14), true);
    Node* labelNode = Stretched(*n, "Label");
    MadeButton made;
    made.label =
        Label(*labelNode, text, 68.0f, Rgb(0xFFFFFF), engine::TextAlignment::MiddleCenter, 5.0f);
    made.button = n->AddComponent<engine::Button>();
    n->AddComponent<corvane::ButtonAudioController>();
    return made;
}

// A dimmed sheet that takes every touch, with a panel in the middle.
Node* Sheet(Node& root, const char* name, glm::vec2 panelSize, const char* title) {
    Node* sheet = Stretched(root, name);
    Fill(*sheet, Rgb(0x060A18, 0.72f), nullptr, true);
    Node* panel = Element(*sheet, "Panel", {0.5f, 0.5f}, panelSize);
    Fill(*panel, Rgb(0x1B2440, 0.96f), engine::Texture::RoundedRect(100, 130, 12), true);
    Node* heading = Element(*panel, "Title", {0.5f, 1.0f}, {700.0f, 140.0f}, {0.0f, -100.0f});
    Label(*heading, title, 100.0f, Rgb(0xFFC83D), engine::TextAlignment::MiddleCenter, 7.0f);
    // Returns the inner panel, not the sheet, since callers add their content to it.
    return panel;
}

}  // namespace

PauseMenuController* PauseOverlayPrefab::Build(Node& root) {
    engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
    root.AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    Rect(root)->Stretch();
    const engine::Color green = Rgb(0x2FB36B), blue = Rgb(0x3B5BA8), red = Rgb(0xC8404F);
    Node* pause = Sheet(root, "Pause", {780.0f, 1280.0f}, "PAUSED");
    const MadeButton resume = Wide(*pause, "Resume", "RESUME", -270.0f, green);
    const MadeButton restart = Wide(*pause, "Restart", "RESTART LEVEL", -450.0f, blue);
    const MadeButton sound = Wide(*pause, "Sound", "SOUND: ON", -630.0f, blue);
    const MadeButton vibration = Wide(*pause, "Vibration", "VIBRATION: ON", -810.0f, blue);
    const MadeButton quitButton = Wide(*pause, "Quit", "QUIT", -990.0f, red);
    Node* hint = Element(*pause, "Hint", {0.5f, 0.0f}, {700.0f, 80.0f}, {0.0f, 90.0f});
    Label(*hint, "Esc to resume", 46.0f, Rgb(0xB8C4E8), engine::TextAlignment::MiddleCenter);

    Node* quit = Sheet(root, "Quit", {780.0f, 640.0f}, "QUIT VELMORA?");
    const MadeButton confirmQuit = Wide(*quit, "Quit", "QUIT", -270.0f, red);
    const MadeButton stay = Wide(*quit, "Stay", "STAY", -450.0f, green);
    auto* controller = root.AddComponent<PauseMenuController>(
        PauseMenuController::Refs{.pausePanel = pause->Parent(),
                                  .quitPanel = quit->Parent(),
                                  .resumeButton = resume.button,
                                  .restartButton = restart.button,
                                  .soundButton = sound.button,
                                  .vibrationButton = vibration.button,
                                  .quitButton = quitButton.button,
                                  .confirmQuitButton = confirmQuit.button,
                                  .stayButton = stay.button,
                                  .soundText = sound.label,
                                  .vibrationText = vibration.label});
    return controller;
}

}  // namespace velmora
