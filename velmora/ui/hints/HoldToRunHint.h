#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"

namespace velmora {

// "Hold to run" with a finger, for a newcomer: shown from the menu on, gently pulsing,
// until the player first holds the screen in a race, out of the way while the shop is open.
// Remembered, so it shows once per install. After that it comes back only as a nudge: in a race,
// when the player's racer stands on the course and nobody has touched the screen or a key for
// idleSeconds, it pulses again until the next touch.
class HoldToRunHint : public engine::Component {
  public:
    static constexpr const char* kSaveKey = "HoldToRunHintDone";

    float idleSeconds = 3.0f;

    bool Done() const { return done; }
    bool Nudging() const { return nudging; }
    bool ShopOpen() const { return shopOpen; }
    float IdleTime() const { return idleTime; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnRaceStarted() { raceStarted = true; }
    void OnShop(ShopPanelStateChangedEvent data);
    void Leave();
    void UpdateNudge();
    bool PlayerStandsIdle() const;
    void StartPulse();
    void Nudge();
    void EndNudge();

    bool done = false;
    bool raceStarted = false;
    bool nudging = false;
    bool shopOpen = false;
    float idleTime = 0.0f;
    engine::TweenHandle pulse;
};

}  // namespace velmora
