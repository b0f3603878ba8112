#include "corvane/systems/currency/GameCurrencyManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/core/Resources.h"

namespace corvane {

namespace {
void IgnoreCurrencyChange(float, float) {}

// One decimal, halves away from zero.
std::string OneDecimal(double v) {
    return fmt::format("{:.1f}", std::round(v * 10.0) / 10.0);
}
}  // namespace

GameCurrencyManager::State::State() {
    onGameCurrencyChange.Add(&IgnoreCurrencyChange);
}

GameCurrencyManager::State& GameCurrencyManager::S() {
    static State state;
    return state;
}

void GameCurrencyManager::Reset() {
    S() = State{};
}

void GameCurrencyManager::Initialize() {
    auto& s = S();
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::GameCurrencySettings);
    GameCurrencySettings settings;
    float previous = -1.0f;
    for (const auto& entry : reader.Array("currencyDisplaySettings")) {
        CurrencyDisplaySettings d;
        d.suffix = entry.String("suffix");
        d.amount = entry.Float("amount");
        if (d.amount <= 0.0f)
            entry.Fail("amount", "must be greater than 0");
        if (d.amount <= previous)
            entry.Fail("amount", "must be larger than the entry before");
        previous = d.amount;
        settings.currencyDisplaySettings.push_back(std::move(d));
    }
    s.settings = std::move(settings);
    s.currencyMultiplier = 1.0f;
    s.currencyAmount = SaveManager::Load(CorvaneSaveKeys::CurrencyAmount, 0.0f);
    auto& offline = OfflineManager::OnGoOffline();
    if (!offline.Contains(
            engine::ListenerId::Of(nullptr, &GameCurrencyManager::SaveCurrencyAmount)))
        offline.Add(&GameCurrencyManager::SaveCurrencyAmount);
}

void GameCurrencyManager::SetCurrencyAmount(float value) {
    auto& s = S();
    const float v = std::max(value, 0.0f);
    float change = v - s.currencyAmount;
    if (change > 0.0f)
        change *= s.currencyMultiplier;
    s.sessionCurrencyAmount += change;
    s.currencyAmount += change;
    s.onGameCurrencyChange.Invoke(s.currencyAmount, change);
}

void GameCurrencyManager::SaveCurrencyAmount() {
    SaveManager::Save(CorvaneSaveKeys::CurrencyAmount, S().currencyAmount);
}

std::string GameCurrencyManager::GetDisplayString(float number) {
    auto& s = S();
    const double n = number;
    std::string text;
    if (n >= 0.1 && std::fabs(n) < 1.0)
        text = OneDecimal(n);
    else
        text = fmt::format("{:.0f}", std::round(n) + 0.0);  // + 0.0 turns -0 into 0
    const auto& table = s.settings.currencyDisplaySettings;
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->amount > number)
            continue;
        const double t = std::trunc(n * 10.0 / it->amount) / 10.0;
        text = fmt::format("{:.1f}", t) + it->suffix;
        break;
    }
    s.displayString = text;
    return text;
}

}  // namespace corvane
