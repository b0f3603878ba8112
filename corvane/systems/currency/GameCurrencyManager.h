#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "corvane/systems/currency/CurrencyDisplaySettings.h"
#include "engine/core/Event.h"

namespace corvane {

// An amount of coins: whole coins, exact over the whole range the display shows (a float
// would lose single coins above 2^24).
using Coins = std::int64_t;

// Called with (new amount, applied change).
using GameCurrencyChangeDelegate = engine::Event<Coins, Coins>;

// The player's soft currency: a non-negative balance, changed only through
// SetCurrencyAmount, announced on every write and saved when the app goes to the
// background or quits.
class GameCurrencyManager {
  public:
    // The largest balance kept: past it a gain is refused. Every amount up to it is exact
    // in a double too, so the save and the report hold it to the coin.
    static constexpr Coins MaxCurrencyAmount = Coins{1} << 53;

    static void Initialize();
    static void Reset();

    static Coins CurrencyAmount() { return S().currencyAmount; }
    // Clamps at 0; gains are scaled by the multiplier (and rounded to whole coins),
    // spending is not.
    static void SetCurrencyAmount(Coins value);
    // A fractional amount is rounded to the nearest coin, halves away from zero; NaN and
    // infinity are refused.
    template <std::floating_point F>
    static void SetCurrencyAmount(F value) {
        SetCurrencyAmountFrom(static_cast<double>(value));
    }

    static float CurrencyMultiplier() { return S().currencyMultiplier; }
    static void SetCurrencyMultiplier(float multiplier) { S().currencyMultiplier = multiplier; }
    static Coins SessionCurrencyAmount() { return S().sessionCurrencyAmount; }
    static void ResetSessionCurrencyAmount() { S().sessionCurrencyAmount = 0; }

    static GameCurrencyChangeDelegate& OnGameCurrencyChange() { return S().onGameCurrencyChange; }

    static void SaveCurrencyAmount();
    // Going offline no longer writes the balance (after a reset of the save, until the
    // next Initialize).
    static void StopSavingWhenOffline() { S().saveWhenOffline.Disconnect(); }

    // 0.55 -> "0.6", 1290 with a "K" = 1000 entry -> "1.2K". Whole coins are shown from
    // their exact value: 999999999 with an "M" entry is "999.9M", not a float's "1.0B".
    static std::string GetDisplayString(float number);
    template <std::integral I>
    static std::string GetDisplayString(I coins) {
        return DisplayCoins(static_cast<Coins>(coins));
    }
    static const std::string& DisplayString() { return S().displayString; }

    static const GameCurrencySettings& Settings() { return S().settings; }
    // Replaces the display table (tests, tools).
    static void SetSettings(GameCurrencySettings settings) { S().settings = std::move(settings); }

  private:
    struct State {
        GameCurrencySettings settings;
        Coins currencyAmount = 0;
        std::string displayString;
        GameCurrencyChangeDelegate onGameCurrencyChange{"OnGameCurrencyChange"};
        float currencyMultiplier = 1.0f;
        Coins sessionCurrencyAmount = 0;
        engine::Connection saveWhenOffline;  // the balance is written when the app goes offline
        State();
    };
    static State& S();
    static void SetCurrencyAmountFrom(double value);
    static std::string DisplayCoins(Coins coins);
};

}  // namespace corvane
