#pragma once

#include "corvane/systems/fade/FadeType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace velmora {

// Broadcasts the touch state every frame once the level scene has been uncovered.
class InputUpdateManager : public engine::Component {
  public:
    static engine::Event<bool>& OnTouch() {
        static engine::Event<bool> onTouch{"OnTouch"};
        return onTouch;
    }

    bool IsTouching() const { return isTouching; }
    bool CanUpdate() const { return canUpdate; }

    void Awake() override;
    void OnEnable() override;

  private:
    void OnFadeComplete(corvane::FadeType fadeType);
    engine::Routine UpdateTouch();

    bool isTouching = false;
    bool canUpdate = false;
    bool started_ = false;
};

}  // namespace velmora
