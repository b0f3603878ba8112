#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace corvane {

// Turns the app's focus, pause and quit notifications into the offline manager's
// go-offline and return-to-online actions.
class OfflineManagerBehaviour : public engine::Component {
  public:
    void SetActions(std::function<void()> goOffline, std::function<void()> returnOnline);

    void Awake() override;

  private:
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    std::function<void()> goOfflineAction;
    std::function<void()> returnOnlineAction;
};

}  // namespace corvane
