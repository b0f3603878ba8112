#include "velmora/feedback/UnitFeedbackController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "corvane/systems/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "velmora/audio/GameAudioClips.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitForwardMovement.h"

namespace velmora {

// Standing still gives 0.35 of kRunningVolume, about 0.16, and a ratio of 1 gives the full 0.45;
// faster movement is clamped there.
float UnitFeedbackController::RunningVolumeFor(float speedRatio) {
    return kRunningVolume * std::clamp(0.35f + 0.65f * speedRatio, 0.0f, 1.0f);
}

// Pitch runs from 0.85 at rest through 1.15 at a ratio of 1, and stops rising at 1.225 once the
// ratio reaches 1.25.
float UnitFeedbackController::RunningPitchFor(float speedRatio) {
    return 0.85f + 0.3f * std::clamp(speedRatio, 0.0f, 1.25f);
}

void UnitFeedbackController::Awake() {
    unitController = GetNode().GetComponent<UnitController>();
    unitForwardMovement = GetNode().GetComponent<UnitForwardMovement>();
    if (unitController) {
        Own(unitController->UnitOnMoment.Connect(this, &UnitFeedbackController::OnMoment));
        Own(unitController->UnitOnRespawn.Connect(this, &UnitFeedbackController::OnRespawn));
    }
    if (runningAudio) {
        runningAudio->SetClip(GameAudioClips::RunningLoop());
        runningAudio->SetLoop(true);
        runningAudio->SetVolume(0.0f);
    }
}

void UnitFeedbackController::OnMoment(UnitMoment moment) {
    const glm::vec3 at = GetNode().Position();
    switch (moment) {
        case UnitMoment::Jumped:
            GameSounds::PlayAt(GameSound::Jump, at, Volume());
            break;
        case UnitMoment::Landed:
            if (landingDust)
                landingDust->Play();
            GameSounds::PlayAt(GameSound::Landing, at, Volume());
            break;
        case UnitMoment::KnockedOut:
            GameSounds::PlayAt(GameSound::KnockOut, at, Volume());
            break;
        case UnitMoment::Scored:
            if (isPlayer)
                GameSounds::Play(GameSound::Score);
            break;
        case UnitMoment::FinishJumped:
            break;
    }
}

void UnitFeedbackController::OnRespawn() {
    if (respawnSparkle)
        respawnSparkle->Play();
    GameSounds::PlayAt(GameSound::Respawn, GetNode().Position(), Volume());
}

bool UnitFeedbackController::IsRunningOnGround() const {
    return unitController && unitForwardMovement && unitController->IsMovingForward() &&
           !unitController->IsJumping() && !unitController->IsDead() &&
           unitForwardMovement->IsGrounded() && GetNode().ActiveInHierarchy();
}

void UnitFeedbackController::Update() {
    if (!runningAudio)
        return;
    float target = 0.0f;
    float ratio = 0.0f;
    if (IsRunningOnGround() && !corvane::AudioManager::IsMuted()) {
        // The floor of 0.1 keeps the division below from hitting zero when moveForce is unset or
        // tiny.
        const float force = std::max(0.1f, unitForwardMovement->moveForce);
        const engine::Rigidbody* body = unitController->Body();
        const glm::vec3 v = body ? body->Velocity() : glm::vec3(0.0f);
        // Vertical speed is left out, so bouncing or falling does not quicken the steps.
        ratio = glm::length(glm::vec2(v.x, v.z)) / force;
        target = RunningVolumeFor(ratio);
    }
    // A quick ramp instead of a hard switch: no click at each step on and off the ground.
    const float step = engine::Time::UnscaledDeltaTime() * 6.0f;
    // At 6 per unscaled second the full 0.45 takes 0.075 seconds; min and max stop the ramp from
    // overshooting its target.
    runningVolume = target > runningVolume ? std::min(target, runningVolume + step)
                                           : std::max(target, runningVolume - step);
    // The loop stops only once the fade has reached zero, so leaving the ground or muting still
    // fades it out first.
    if (runningVolume <= 0.0f) {
        if (runningAudio->IsPlaying())
            runningAudio->Stop();
        return;
    }
    runningAudio->SetVolume(runningVolume);
    runningAudio->SetPitch(RunningPitchFor(ratio));
    if (!runningAudio->IsPlaying())
        runningAudio->Play();
}

}  // namespace velmora
