#pragma once

#include "corvane/systems/gamestate/GameState.h"
#include "engine/core/Event.h"

namespace corvane {

// Called with the new state.
using GameStateChangeDelegate = engine::Event<GameState>;

// The one global game state; every change is announced, in subscription order.
class GameStateManager {
  public:
    static GameState CurrentState() { return S().currentState; }
    // Setting the state it already has notifies nobody.
    static void SetCurrentState(GameState value);

    static GameStateChangeDelegate& OnGameStateChange() { return S().onGameStateChange; }

    static void Reset();

  private:
    struct State {
        GameState currentState = GameState::None;
        GameStateChangeDelegate onGameStateChange{"OnGameStateChange"};
        State();
    };
    static State& S();
};

}  // namespace corvane
