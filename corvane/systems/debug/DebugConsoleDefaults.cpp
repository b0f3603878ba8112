#include "corvane/systems/debug/DebugConsoleDefaults.h"

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/save/SaveManager.h"

namespace corvane {

DebugConsoleDefaults::State& DebugConsoleDefaults::S() {
    static State state;
    return state;
}

void DebugConsoleDefaults::Reset() {
    S() = State{};
}

void DebugConsoleDefaults::SetLevelPublisher(std::function<void(int)> publish) {
    S().publishLevel = std::move(publish);
}

void DebugConsoleDefaults::Initialize() {
    DebugConsole::AddAction(ResetGameAction, [] {
        SaveManager::DeleteAll();
        // The reset takes effect at the restart: quitting or going to the background first
        // must not write the old balance back into the fresh save.
        GameCurrencyManager::StopSavingWhenOffline();
    });
    DebugConsole::AddVariable(MoneyAmountVariable, 0, [](int value) {
        GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + value);
    });
    DebugConsole::AddVariable(LevelVariable, 0, [](int value) {
        if (S().publishLevel)
            S().publishLevel(value);
    });
}

}  // namespace corvane
