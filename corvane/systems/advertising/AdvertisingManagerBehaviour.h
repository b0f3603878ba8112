#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace corvane {

// The advertising manager's timed retries: waits on game time, then runs the load action.
class AdvertisingManagerBehaviour : public engine::Component {
  public:
    void SetInterstitialLoad(std::function<void()> load) { interstitialLoad = std::move(load); }
    void LoadInterstitialWithDelay(float delay);

  private:
    engine::Routine RunWithDelay(float delay, std::function<void()> action);

    std::function<void()> interstitialLoad;
};

}  // namespace corvane
