#pragma once

#include "corvane/systems/offline/OfflineSettings.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace corvane {

class OfflineManagerBehaviour;

// Notices the app going to the background (focus lost, paused, minimised, quitting) and
// coming back, and measures how long it was away.
class OfflineManager {
  public:
    static void Initialize();
    static void Reset();

    // Raised after the go-offline action has saved the time.
    static engine::Event<>& OnGoOffline() { return S().onGoOffline; }
    // Raised by every return-to-online check.
    static engine::Event<>& OnReturnOnline() { return S().onReturnOnline; }
    // Raised with the rate (0 … 1) when the time away reached minDeltaSeconds.
    static engine::Event<double>& OnOfflineThresholdPassed() { return S().onThresholdPassed; }

    // Saves the time under "CV_LTO", then notifies.
    static void GoOffline();
    // The threshold check against the saved "CV_LTO".
    static void ReturnOnline();

    static const OfflineSettings& Settings() { return S().settings; }
    static double LastOfflineSeconds() { return S().lastOfflineSeconds; }
    static bool ThresholdPassed() { return S().thresholdPassed; }
    static double OfflineRate() { return S().rate; }
    // Forgets the saved time.
    static void ResetData();

    // Local wall time in seconds.
    static double Now();

  private:
    struct State {
        OfflineSettings settings;
        engine::Ref<OfflineManagerBehaviour> behaviour;
        engine::Event<> onGoOffline{"OnGoOffline"};
        engine::Event<> onReturnOnline{"OnReturnOnline"};
        engine::Event<double> onThresholdPassed{"OnOfflineThresholdPassed"};
        double lastOfflineSeconds = 0.0;
        bool thresholdPassed = false;
        double rate = 0.0;
    };
    static State& S();
};

}  // namespace corvane
