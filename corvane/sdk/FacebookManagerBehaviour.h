#pragma once

#include "engine/core/Component.h"

namespace corvane {

// Activates the social SDK when created and whenever the app resumes from a pause.
class FacebookManagerBehaviour : public engine::Component {
  public:
    void Awake() override;

    void ActivateFacebook();
    bool IsInitializing() const { return isInitializing; }

  private:
    void OnApplicationPause(bool paused);

    bool isInitializing = false;
};

}  // namespace corvane
