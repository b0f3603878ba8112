#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "velmora/units/base/UnitMoment.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class UnitController;
class UnitForwardMovement;

// What a racer's feedback is built with: its landing dust and respawn sparkle, and for
// the player's racer only, its footsteps.
struct UnitFeedbackRefs {
    engine::Required<engine::ParticleSystem*> landingDust;
    engine::Required<engine::ParticleSystem*> respawnSparkle;
    engine::AudioSource* runningAudio = nullptr;
};

// What a racer's moments look and sound like: dust where it lands, a sparkle where it
// comes back, jump, landing, knock-out and respawn sounds, and for the player's racer the
// running footsteps while it runs on the ground. Bots sound quieter than the player.
class UnitFeedbackController : public engine::Component, public UnitFeedbackRefs {
  public:
    using Refs = UnitFeedbackRefs;
    explicit UnitFeedbackController(Refs refs) : Refs(std::move(refs)) {}

    bool isPlayer = false;

    static constexpr float kBotVolume = 0.55f;
    static constexpr float kRunningVolume = 0.45f;

    // The footsteps' volume and pitch for a speed ratio (speed / move force).
    static float RunningVolumeFor(float speedRatio);
    static float RunningPitchFor(float speedRatio);

    void Awake() override;
    void Update() override;

  private:
    void OnMoment(UnitMoment moment);
    void OnRespawn();
    bool IsRunningOnGround() const;
    float Volume() const { return isPlayer ? 1.0f : kBotVolume; }

    UnitController* unitController = nullptr;
    UnitForwardMovement* unitForwardMovement = nullptr;
    float runningVolume = 0.0f;
};

}  // namespace velmora
