#pragma once

#include <cstdint>
#include <string>

#include "corvane/systems/advertising/AdUnitsSettings.h"
#include "engine/core/JsonReader.h"

namespace corvane {

// "Advertising System/Settings".
struct AdvertisingSettings {
    std::string appId;                            // the mediation service's SDK key; never logged
    std::int32_t firstInterstitialShowDelay = 0;  // seconds
    std::int32_t interstitialShowCooldown = 0;    // seconds between two interstitials
    float adLoadDelay = 0.0f;                     // seconds before a failed load is retried
    AdUnitsSettings adUnitsSettings;

    // A missing or bad field throws engine::DataError naming the file and the field.
    static AdvertisingSettings Read(const engine::JsonReader& reader);
};

}  // namespace corvane
