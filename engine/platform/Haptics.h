#pragma once

#include <cstdint>

namespace engine {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// Haptic feedback. Desktop machines have no vibration motor, so a pattern is only
// counted and logged at debug level; the counts let tests see what the game asked for.
class Haptics {
  public:
    static void Play(HapticType type);
    static std::int64_t PlayCount(HapticType type);
    static HapticType LastPlayed() { return last_; }
    static void Reset();

  private:
    static std::int64_t counts_[9];
    static HapticType last_;
};

}  // namespace engine
