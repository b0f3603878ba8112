#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace corvane {

// The patterns the haptics library knows.
enum class HapticTypes : std::uint8_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// Bridge to the device's haptics library. A desktop has none: the pattern is written to
// the log at debug level, and onHapticPlayed lets tests and tools see it.
class Haptics {
  public:
    static void PlayHaptic(HapticTypes type);
    static const char* Name(HapticTypes type);

    static engine::Event<HapticTypes>& OnHapticPlayed() { return S().onHapticPlayed; }
    static int PlayedCount() { return S().played; }
    static void Reset() { S() = State{}; }

  private:
    struct State {
        engine::Event<HapticTypes> onHapticPlayed{"OnHapticPlayed"};
        int played = 0;
    };
    static State& S();
};

}  // namespace corvane
