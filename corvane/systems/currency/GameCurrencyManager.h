#pragma once

#include <string>

#include "corvane/systems/currency/CurrencyDisplaySettings.h"
#include "engine/core/Event.h"

namespace corvane {

// Called with (new amount, applied change).
using GameCurrencyChangeDelegate = engine::Event<float, float>;

// The player's soft currency: a non-negative balance, changed only through
// SetCurrencyAmount, announced on every write and saved when the app goes to the
// background or quits.
class GameCurrencyManager {
  public:
    static void Initialize();
    static void Reset();

    static float CurrencyAmount() { return S().currencyAmount; }
    // Clamps at 0; gains are scaled by the multiplier, spending is not.
    static void SetCurrencyAmount(float value);

    static float CurrencyMultiplier() { return S().currencyMultiplier; }
    static void SetCurrencyMultiplier(float multiplier) { S().currencyMultiplier = multiplier; }
    static float SessionCurrencyAmount() { return S().sessionCurrencyAmount; }
    static void ResetSessionCurrencyAmount() { S().sessionCurrencyAmount = 0.0f; }

    static GameCurrencyChangeDelegate& OnGameCurrencyChange() { return S().onGameCurrencyChange; }

    static void SaveCurrencyAmount();

    // 0.55 -> "0.6", 1290 with a "K" = 1000 entry -> "1.2K".
    static std::string GetDisplayString(float number);
    static const std::string& DisplayString() { return S().displayString; }

    static const GameCurrencySettings& Settings() { return S().settings; }
    // Replaces the display table (tests, tools).
    static void SetSettings(GameCurrencySettings settings) { S().settings = std::move(settings); }

  private:
    struct State {
        GameCurrencySettings settings;
        float currencyAmount = 0.0f;
        std::string displayString;
        GameCurrencyChangeDelegate onGameCurrencyChange;
        float currencyMultiplier = 1.0f;
        float sessionCurrencyAmount = 0.0f;
        State();
    };
    static State& S();
};

}  // namespace corvane
