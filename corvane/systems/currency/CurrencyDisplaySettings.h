#pragma once

#include <string>
#include <vector>

namespace corvane {

// One magnitude of the display table: the suffix and the unit it stands for.
struct CurrencyDisplaySettings {
    std::string suffix;
    float amount = 1.0f;
    const std::string& Suffix() const { return suffix; }
    float Amount() const { return amount; }
};

// "Game Currency System/Settings": the display table, by ascending amount.
struct GameCurrencySettings {
    std::vector<CurrencyDisplaySettings> currencyDisplaySettings;
    const std::vector<CurrencyDisplaySettings>& DisplaySettings() const {
        return currencyDisplaySettings;
    }
};

}  // namespace corvane
