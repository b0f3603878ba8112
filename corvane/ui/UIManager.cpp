#include "corvane/ui/UIManager.h"

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "corvane/ui/UIScreen.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace corvane {

// Static, so the action outlives any one UIManager and can be set before a scene exists.
std::function<void()>& UIManager::RestartLevelAction() {
    static std::function<void()> action;
    return action;
}

void UIManager::Awake() {
    std::vector<UIScreen*> found = screensContainer->GetComponentsInChildren<UIScreen>(true);
    for (UIScreen* screen : found) {
        auto [at, added] = screens.try_emplace(screen->State(), screen);
        // Two screens for one state is a scene fault; the first keeps the state so the
        // level still plays.
        if (!added)
            engine::Log::Error(
                "UI screens \"{}\" and \"{}\" are both bound to game state {}; \"{}\" is "
                "ignored",
                at->second->GetNode().Name(), screen->GetNode().Name(),
                static_cast<int>(screen->State()), screen->GetNode().Name());
    }
    GameStateManager::SetCurrentState(GameState::None);

    Own(GameStateManager::OnGameStateChange().Connect(this, &UIManager::HandleGameStateChange));
    Own(VibrationManager::OnVibrationStateChange().Connect(this,
                                                           &UIManager::HandleVibrationStateChange));
    Own(AudioManager::OnAudioStateChange().Connect(this, &UIManager::HandleAudioStateChange));
    HandleVibrationStateChange();
    HandleAudioStateChange();

    for (UIScreen* screen : found) {
        screen->CollectElements();
        screen->GetNode().SetActive(false);
    }

    Own(InputManager::Connect(KeyEventType::KeyDown, engine::KeyCode::B, this,
                              &UIManager::OnRestartButtonClick));
    Own(InputManager::Connect(KeyEventType::KeyDown, engine::KeyCode::M, this,
                              &UIManager::AddMoney));
}

// Returns null both for a state with no screen and for a screen that has since been destroyed.
UIScreen* UIManager::ScreenFor(GameState state) const {
    const auto it = screens.find(state);
    return it == screens.end() ? nullptr : it->second.Get();
}

void UIManager::HandleGameStateChange(GameState gameState) {
    // None leaves the current screen as it is.
    if (gameState == GameState::None)
        return;
    if (UIScreen* current = currentScreen.Get())
        current->HideScreen();
    // A state with no screen still hides the old one, which then remains currentScreen.
    if (UIScreen* next = ScreenFor(gameState)) {
        currentScreen = next;
        // Activation comes first: on the first show it wakes the screen, whose Awake rebuilds the
        // element list that OpenScreen walks.
        next->GetNode().SetActive(true);
        next->OpenScreen();
    }
}

namespace {
// Icons that are unset or already destroyed are skipped.
void ShowWhen(const std::vector<engine::Ref<engine::Node>>& icons, bool show) {
    for (const auto& icon : icons)
        if (engine::Node* n = icon.Get())
            n->SetActive(show);
}
}  // namespace

void UIManager::HandleVibrationStateChange() {
    ShowWhen(turnedOffVibrationIcons, !VibrationManager::CanVibrate());
}

void UIManager::HandleAudioStateChange() {
    ShowWhen(turnedOffSoundIcons, AudioManager::IsMuted());
}

void UIManager::OnToggleVibrationButtonClick() {
    VibrationManager::SetCanVibrate(!VibrationManager::CanVibrate());
}

void UIManager::OnToggleSoundButtonClick() {
    if (AudioManager::IsMuted())
        AudioManager::UnMute();
    else
        AudioManager::Mute();
}

void UIManager::OnRestartButtonClick() {
    // An empty std::function tests false; calling it would throw.
    if (auto& restart = RestartLevelAction())
        restart();
    else
        engine::Log::Warn("Restart asked for, but the game has not set a restart action");
}

void UIManager::AddMoney() {
    // An amount of 120 becomes 170.
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + kDebugMoney);
}

}  // namespace corvane
