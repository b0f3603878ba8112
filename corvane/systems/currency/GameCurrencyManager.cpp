#include "corvane/systems/currency/GameCurrencyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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
void IgnoreCurrencyChange(Coins, Coins) {}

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
// The saved balance: a double since balances are whole coins, a float in saves made before.
Coins LoadBalance() {
    const char* key = CorvaneSaveKeys::CurrencyAmount;
    if (!SaveManager::Exists(key))
        return 0;
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double stored = SaveManager::Load(key, kNone);
    if (std::isnan(stored))
        stored = SaveManager::Load(key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isfinite(stored)) {
        engine::Log::Error("Save entry \"{}\" holds no valid balance ({}); using 0", key, stored);
        return 0;
    }
    const auto most = static_cast<double>(GameCurrencyManager::MaxCurrencyAmount);
    if (std::fabs(stored) > most) {
        engine::Log::Error("Save entry \"{}\" holds a balance ({}) past the most kept; using {}",
                           key, stored, GameCurrencyManager::MaxCurrencyAmount);
        stored = std::copysign(most, stored);
    }
    // A fractional balance from an older save is rounded to the nearest coin.
    return static_cast<Coins>(std::round(stored));
}
}  // namespace

GameCurrencyManager::State::State() {
    onGameCurrencyChange.Add(&IgnoreCurrencyChange);
}

GameCurrencyManager::State& GameCurrencyManager::S() {
    static State state;
    return state;
}

// Also drops the listeners and the display table, so Initialize is needed again before amounts get
// suffixes.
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
    s.currencyAmount = LoadBalance();
    if (!s.saveWhenOffline.Connected())
        s.saveWhenOffline =
            OfflineManager::OnGoOffline().Connect(&GameCurrencyManager::SaveCurrencyAmount);
}

void GameCurrencyManager::SetCurrencyAmount(Coins value) {
    auto& s = S();
    const Coins v = std::max<Coins>(value, 0);
    Coins change = v - s.currencyAmount;
    if (change > 0 && s.currencyMultiplier != 1.0f) {
        const double scaled = std::round(static_cast<double>(change) * s.currencyMultiplier);
        // Once in the balance, a NaN or infinity would be saved and shown for good.
        if (!std::isfinite(scaled)) {
            engine::Log::Warn(
                "Currency: {} is not a finite amount (balance {}, multiplier {}); write refused",
                value, s.currencyAmount, s.currencyMultiplier);
            return;
        }
        change = scaled >= static_cast<double>(MaxCurrencyAmount) ? MaxCurrencyAmount + 1
                                                                  : static_cast<Coins>(scaled);
    }
    if (change > MaxCurrencyAmount - s.currencyAmount) {
        engine::Log::Warn(
            "Currency: a gain of {} would take the balance ({}) past the most it holds ({}); "
            "write refused",
            change, s.currencyAmount, MaxCurrencyAmount);
        return;
    }
    s.sessionCurrencyAmount += change;
    s.currencyAmount += change;
    s.onGameCurrencyChange.Invoke(s.currencyAmount, change);
}

void GameCurrencyManager::SetCurrencyAmountFrom(double value) {
    if (!std::isfinite(value)) {
        engine::Log::Warn(
            "Currency: {} is not a finite amount (balance {}, multiplier {}); write refused", value,
            S().currencyAmount, S().currencyMultiplier);
        return;
    }
    // Past the range, the clamp at 0 or the gain check refuses it with a message.
    const double limit = static_cast<double>(MaxCurrencyAmount) * 2.0;
    SetCurrencyAmount(static_cast<Coins>(std::round(std::clamp(value, -limit, limit))));
}

void GameCurrencyManager::SaveCurrencyAmount() {
    // A double holds every balance to the coin.
    SaveManager::Save(CorvaneSaveKeys::CurrencyAmount, static_cast<double>(S().currencyAmount));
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
    // The largest unit not above the number wins. Without one, as for small or negative numbers,
    // the rounded text above stands.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->amount > number)
            continue;
        // Cut, not rounded, to one decimal, so the text doesn't promise more than the player has:
        // 1999 with a unit of 1000 gives 19.99, then 19, then 1.9.
        const double t = std::trunc(AsWritten(number) * 10.0 / AsWritten(it->amount)) / 10.0;
        text = fmt::format("{:.1f}", t) + it->suffix;
        break;
    }
    s.displayString = text;
    return text;
}

std::string GameCurrencyManager::DisplayCoins(Coins coins) {
    auto& s = S();
    std::string text = std::to_string(coins);
    const auto& table = s.settings.currencyDisplaySettings;
    // Whole coins up to the largest balance are exact in a long double's product and
    // quotient, so the truncation is taken on the true value.
    const auto n = static_cast<long double>(coins);
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        const auto unit = static_cast<long double>(AsWritten(it->amount));
        if (unit > n)
            continue;
        const double t = static_cast<double>(std::trunc(n * 10.0L / unit) / 10.0L);
        text = fmt::format("{:.1f}", t) + it->suffix;
        break;
    }
    s.displayString = text;
    return text;
}

}  // namespace corvane
