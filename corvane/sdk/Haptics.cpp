#include "corvane/sdk/Haptics.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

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

namespace {
// How long a phone without pattern support buzzes for each pattern.
int Milliseconds(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
        case HapticTypes::LightImpact:
        case HapticTypes::SoftImpact:
            return 10;
        case HapticTypes::MediumImpact:
        case HapticTypes::Success:
            return 20;
        case HapticTypes::Warning:
        case HapticTypes::RigidImpact:
            return 30;
        case HapticTypes::HeavyImpact:
        case HapticTypes::Failure:
            return 40;
    }
    return 0;
}
}  // namespace

void Haptics::PlayHaptic(HapticTypes type) {
    ++S().played;
    engine::platform::Vibrate(Milliseconds(type));
    engine::Log::Debug("Haptics: {}", Name(type));
    S().onHapticPlayed.Invoke(type);
}

}  // namespace corvane
