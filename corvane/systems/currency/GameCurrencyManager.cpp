#include "corvane/systems/currency/GameCurrencyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "corvane/utilities/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace corvane {

namespace {
void IgnoreCurrencyChange(float, float) {}

// Rounds to `decimals` places, halves away from zero, judged on the shortest decimal text
// of the float: 0.35f is stored as 0.3499999..., but the player reads 0.35 and expects 0.4.
std::string Rounded(float value, int decimals) {
    if (!std::isfinite(value))
        return fmt::format("{:.{}f}", value, decimals);
    const std::string text = ShortestFixed(std::fabs(value));
    const auto dot = text.find('.');
    std::string digits = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    fraction.resize(std::max(fraction.size(), static_cast<std::size_t>(decimals) + 1), '0');
    const bool up = fraction[static_cast<std::size_t>(decimals)] >= '5';
    digits += fraction.substr(0, static_cast<std::size_t>(decimals));
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string out = whole;
    if (decimals > 0)
        out += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    // A negative amount that rounds to zero shows as plain zero.
    if (value < 0.0f && out.find_first_not_of("0.") != std::string::npos)
        out.insert(out.begin(), '-');
    return out;
}
// The value of a float's shortest decimal text: 25e9f is stored as 24999999488, which
// truncates to 24.9 billions, but the player reads 25 and expects 25.0.
double AsWritten(float value) {
    if (!std::isfinite(value))
        return value;
    return std::strtod(ShortestFixed(value).c_str(), nullptr);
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
    if (!std::isfinite(s.currencyAmount)) {
        engine::Log::Error("Save entry \"{}\" holds no valid balance ({}); using 0",
                           CorvaneSaveKeys::CurrencyAmount, s.currencyAmount);
        s.currencyAmount = 0.0f;
    }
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
    // Once in the balance, a NaN or infinity would be saved and shown for good.
    if (!std::isfinite(value) || !std::isfinite(change) ||
        !std::isfinite(s.currencyAmount + change)) {
        engine::Log::Warn(
            "Currency: {} is not a finite amount (balance {}, multiplier {}); "
            "write refused",
            value, s.currencyAmount, s.currencyMultiplier);
        return;
    }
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
        text = Rounded(number, 1);
    else
        text = Rounded(number, 0);
    const auto& table = s.settings.currencyDisplaySettings;
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->amount > number)
            continue;
        const double t = std::trunc(AsWritten(number) * 10.0 / AsWritten(it->amount)) / 10.0;
        text = fmt::format("{:.1f}", t) + it->suffix;
        break;
    }
    s.displayString = text;
    return text;
}

}  // namespace corvane
