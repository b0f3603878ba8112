/*
 * Turns a haptic request into a count, a debug log line and an event. PlayHaptic raises the count
 * before it invokes the event, so a listener that reads PlayedCount finds its own play included.
 */
#include "corvane/sdk/Haptics.h"

#include "engine/core/Log.h"

namespace corvane {

Haptics::State& Haptics::S() {
    static State state;
    return state;
}

const char* Haptics::Name(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
        case HapticTypes::RigidImpact:
            return "RigidImpact";
        case HapticTypes::SoftImpact:
            return "SoftImpact";
    }
    // Reached when the value matches no enumerator, such as one cast from a raw number.
    return "Unknown";
}

void Haptics::PlayHaptic(HapticTypes type) {
    ++S().played;
    engine::Log::Debug("Haptics: {}", Name(type));
    S().onHapticPlayed.Invoke(type);
}

}  // namespace corvane
