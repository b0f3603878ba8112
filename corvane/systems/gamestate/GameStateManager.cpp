#include "corvane/systems/gamestate/GameStateManager.h"

namespace corvane {

namespace {
void IgnoreStateChange(GameState) {}
}  // namespace

// A built-in listener that does nothing keeps the notification never empty.
GameStateManager::State::State() {
    onGameStateChange.Add(&IgnoreStateChange);
}

GameStateManager::State& GameStateManager::S() {
    static State state;
    return state;
}

void GameStateManager::SetCurrentState(GameState value) {
    auto& s = S();
    if (value == s.currentState)
        return;
    s.currentState = value;
    s.onGameStateChange.Invoke(value);
}

void GameStateManager::Reset() {
    S() = State{};
}

}  // namespace corvane
