#pragma once

#include <functional>

namespace corvane {

// The console's standard entries: a game reset, a currency top-up and a level jump.
class DebugConsoleDefaults {
  public:
    static constexpr const char* ResetGameAction = "Reset Game (Restart Required)";
    static constexpr const char* MoneyAmountVariable = "Money Amount";
    static constexpr const char* LevelVariable = "Level";

    static void Initialize();
    static void Reset();

    // The level jump is the game's own event; the game says how to publish it.
    static void SetLevelPublisher(std::function<void(int)> publish);

  private:
    struct State {
        std::function<void(int)> publishLevel;
    };
    static State& S();
};

}  // namespace corvane
