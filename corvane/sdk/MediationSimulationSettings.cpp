/*
 * Reads the simulation's numbers from JSON, with a range for each field.
 */
#include "corvane/sdk/MediationSimulationSettings.h"

#include <limits>

namespace corvane {

MediationSimulationSettings MediationSimulationSettings::Read(const engine::JsonReader& reader) {
    constexpr float kLong = 3600.0f;
    MediationSimulationSettings s;
    s.loadTime = reader.FloatIn("loadTime", 0.0f, kLong);
    s.fillRate = reader.FloatIn("fillRate", 0.0f, 1.0f);
    s.displayFailureRate = reader.FloatIn("displayFailureRate", 0.0f, 1.0f);
    s.adLength = reader.FloatIn("adLength", 0.1f, kLong);
    s.skipDelay = reader.FloatIn("skipDelay", 0.0f, kLong);
    // The rule spans two fields, so it needs its own check: 20 against a length of 15 is refused,
    // while 15 against 15 passes.
    if (s.skipDelay > s.adLength)
        reader.Fail("skipDelay", "must not be longer than adLength");
    return s;
}

}  // namespace corvane
