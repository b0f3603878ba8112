#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace velmora {

// "Hold to run" with a finger, for a newcomer: shown from the menu on, gently pulsing,
// until the player first holds the screen in a race. Remembered, so it shows once per
// install.
class HoldToRunHint : public engine::Component {
  public:
    static constexpr const char* kSaveKey = "HoldToRunHintDone";

    bool Done() const { return done; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnRaceStarted() { raceStarted = true; }
    void Leave();

    bool done = false;
    bool raceStarted = false;
    engine::TweenHandle pulse;
};

}  // namespace velmora
