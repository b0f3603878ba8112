#pragma once

#include "engine/core/JsonReader.h"

namespace corvane {

// How the ads mediation stand-in behaves ("Advertising System/Simulation"). Times are
// seconds of real time.
struct MediationSimulationSettings {
    float loadTime = 2.0f;            // from a load request to loaded or load failed
    float fillRate = 0.9f;            // share of loads that bring an ad
    float displayFailureRate = 0.0f;  // share of shows that fail to display
    float adLength = 15.0f;           // how long an interstitial plays
    float skipDelay = 5.0f;           // from display until the player may close it

    // Every field is required; a bad one throws engine::DataError naming it.
    static MediationSimulationSettings Read(const engine::JsonReader& reader);
};

}  // namespace corvane
