#include "velmora/ui/pause/PauseMenuController.h"

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "corvane/ui/UIManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace velmora {

using corvane::InputManager;
using corvane::KeyEventType;

void PauseMenuController::Awake() {
    Own(InputManager::Connect(KeyEventType::KeyDown, engine::KeyCode::Escape, this,
                              &PauseMenuController::OnEscape));
    Own(corvane::AudioManager::OnAudioStateChange().Connect(this,
                                                            &PauseMenuController::RefreshLabels));
    Own(corvane::VibrationManager::OnVibrationStateChange().Connect(
        this, &PauseMenuController::RefreshLabels));
    const auto wire = [this](const engine::Ref<engine::Button>& button,
                             void (PauseMenuController::*method)()) {
        if (engine::Button* b = button.Get())
            Own(b->onClick.Connect(this, method));
    };
    wire(resumeButton, &PauseMenuController::Resume);
    wire(restartButton, &PauseMenuController::RestartLevel);
    wire(soundButton, &PauseMenuController::ToggleSound);
    wire(vibrationButton, &PauseMenuController::ToggleVibration);
    wire(quitButton, &PauseMenuController::QuitGame);
    wire(confirmQuitButton, &PauseMenuController::QuitGame);
    wire(stayButton, &PauseMenuController::Stay);
    if (engine::App* app = engine::App::Current())
        Own(app->applicationPause.Connect(this, &PauseMenuController::OnApplicationPause));
    paused_ = askingToQuit_ = false;
    Show();
    RefreshLabels();
}

void PauseMenuController::OnDestroy() {
    // A restart or a scene change while paused must not carry the freeze into the next scene.
    if (paused_)
        if (engine::App* app = engine::App::Current())
            app->SetPaused(false);
}

void PauseMenuController::OnEscape() {
    // An open quit question closes first, then a pause ends. With neither, the menu state asks
    // about quitting and other states pause.
    if (askingToQuit_)
        Stay();
    else if (paused_)
        Resume();
    else if (corvane::GameStateManager::CurrentState() == corvane::GameState::Menu)
        AskToQuit();
    else
        Pause();
}

void PauseMenuController::OnApplicationPause(bool paused) {
    // Coming back leaves the panel up: the player resumes when ready.
    if (paused && corvane::GameStateManager::CurrentState() != corvane::GameState::Menu)
        Pause();
}

void PauseMenuController::Pause() {
    if (paused_ || askingToQuit_)
        return;
    paused_ = true;
    // The flag is set even when there is no current App, so the panel still opens.
    if (engine::App* app = engine::App::Current())
        app->SetPaused(true);
    Show();
}

void PauseMenuController::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    if (engine::App* app = engine::App::Current())
        app->SetPaused(false);
    Show();
}

void PauseMenuController::RestartLevel() {
    // Resume comes first so that the restart does not run frozen; outside a pause it does nothing.
    // With no restart action set, the call just ends the pause.
    Resume();
    if (auto& restart = corvane::UIManager::RestartLevelAction())
        restart();
}

// The label is not written here; RefreshLabels does that when the audio state change is announced.
void PauseMenuController::ToggleSound() {
    if (corvane::AudioManager::IsMuted())
        corvane::AudioManager::UnMute();
    else
        corvane::AudioManager::Mute();
}

void PauseMenuController::ToggleVibration() {
    corvane::VibrationManager::SetCanVibrate(!corvane::VibrationManager::CanVibrate());
}

void PauseMenuController::AskToQuit() {
    if (paused_ || askingToQuit_)
        return;
    // Asking does not freeze the app, unlike Pause.
    askingToQuit_ = true;
    Show();
}

void PauseMenuController::Stay() {
    if (!askingToQuit_)
        return;
    askingToQuit_ = false;
    Show();
}

// Both quitButton and confirmQuitButton lead here, so quitting through the first asks no question.
void PauseMenuController::QuitGame() {
    if (engine::App* app = engine::App::Current())
        app->Quit();
}

void PauseMenuController::Show() {
    if (engine::Node* n = pausePanel.Get())
        n->SetActive(paused_);
    if (engine::Node* n = quitPanel.Get())
        n->SetActive(askingToQuit_);
}

void PauseMenuController::RefreshLabels() {
    if (engine::Text* t = soundText.Get())
        t->SetText(corvane::AudioManager::IsMuted() ? "SOUND: OFF" : "SOUND: ON");
    if (engine::Text* t = vibrationText.Get())
        t->SetText(corvane::VibrationManager::CanVibrate() ? "VIBRATION: ON" : "VIBRATION: OFF");
}

}  // namespace velmora
