/*
 * Holds the AppMetrica component through a Ref, which SendEvent checks before use, next to a
 * parameter list that is refilled for each event instead of being built anew.
 */
#pragma once

#include "corvane/sdk/AppMetrica.h"
#include "corvane/systems/analytics/AnalyticsEvent.h"
#include "engine/core/Object.h"

namespace corvane {

// The AppMetrica sender of the analytics dispatch.
class AppMetricaManager {
  public:
    static void Initialize();
    static void Reset();
    static void SendEvent(const AnalyticsEvent& data);
    static AppMetrica* Service() { return S().service.Get(); }

  private:
    struct State {
        engine::Ref<AppMetrica> service;
        AnalyticsParameters parameters;
    };
    static State& S();
};

}  // namespace corvane
