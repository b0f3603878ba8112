#pragma once

#include "corvane/sdk/Haptics.h"
#include "engine/core/Event.h"

namespace corvane {

// The saved vibration switch and the haptic feedback it lets through.
class VibrationManager {
  public:
    static void Initialize();
    static void Reset();

    static bool CanVibrate() { return S().canVibrate; }
    // Stores the switch, tells OnVibrationStateChange, then saves it.
    static void SetCanVibrate(bool canVibrate);
    static engine::Event<>& OnVibrationStateChange() { return S().onVibrationStateChange; }

    // Plays the pattern through the haptics library while the switch is on.
    static void Vibrate(HapticTypes hapticType);

  private:
    struct State {
        bool canVibrate = true;
        engine::Event<> onVibrationStateChange{"OnVibrationStateChange"};
        State();
    };
    static State& S();
};

}  // namespace corvane
