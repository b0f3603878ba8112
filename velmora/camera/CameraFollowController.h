#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "corvane/systems/gamestate/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
class Node;
class ScreenFlash;
}  // namespace engine

namespace velmora {

struct CameraFollowStateEvent;
struct ShopPanelStateChangedEvent;

// What the camera rig is built with: the rig, the camera's node under it and the camera.
struct CameraFollowRefs {
    engine::Required<engine::Node*> cameraTransform;
    engine::Required<engine::Node*> cameraChildTransform;
    engine::Required<engine::Camera*> childCamera;
};

// The level's camera rig: follows the player's racer with its own smoothing per axis,
// widens the view with speed, slows its forward follow for the finish flight, breathes
// while idle and swings to the shop view while the shop is open.
class CameraFollowController : public engine::Component, public CameraFollowRefs {
  public:
    using Refs = CameraFollowRefs;
    explicit CameraFollowController(Refs refs) : Refs(std::move(refs)) {}

    float xFollowSpeed = 5.0f;
    float yFollowSpeed = 3.0f;
    float zFollowSpeed = 8.0f;
    // The knock-out cue: the camera pulls back by this much (on its own local offset) and
    // the screen flashes, so a fall reads at once instead of as a stare at a wall.
    engine::ScreenFlash* knockOutFlash = nullptr;
    glm::vec3 knockOutPullBack{0.0f, 5.0f, -6.0f};
    static constexpr float kPullBackSeconds = 0.7f;
    static constexpr float kReturnSeconds = 0.6f;

    // Raised by the player's racer; only the newest camera listens. Raisers skip an
    // empty callback.
    static engine::Event<glm::vec3>& OnPlayerFinishJump();
    static engine::Event<>& OnPlayerJump();
    static engine::Event<float>& OnPlayerSpeedUpdate();

    // Field of view for a smoothed speed ratio: the base at standstill, 1.2 × base at a
    // ratio of 1.25 and above.
    static float FieldOfViewFor(float baseFov, float speedRatio);
    // One report's step of the smoothed ratio: at most 0.03 towards the reported one.
    static float SmoothSpeed(float current, float reported);

    bool CanUpdate() const { return canUpdate; }
    float CurrentZFollowSpeed() const { return currentZFollowSpeed; }
    float PlayerForwardSpeedClamped() const { return playerForwardSpeedClamped; }
    float ShopInitFov() const { return shopInitFov; }
    float MaxFovValue() const { return maxFovValue; }
    engine::Node* FollowTarget() const { return followTarget; }
    bool IsPulledBack() const { return pulledBack; }
    // From the player's finish jump on: the hoop its ball flies to.
    bool InFinishFlight() const { return finishFlight; }
    glm::vec3 FinishHoop() const { return finishHoop; }
    // Where the rig heads during the finish flight: sideways between the racer and its
    // hoop, so that both stay framed while the racer is still off to one side of it.
    static glm::vec3 FinishFlightTarget(const glm::vec3& racer, const glm::vec3& hoop);

    void Awake() override { InitData(); }
    void Start() override { RunIdleAnimation(); }
    void LateUpdate() override;
    void OnDestroy() override;

    // Exposed for the class-level callbacks.
    void RunFinishJumpAnimation(glm::vec3 hoopPosition);
    void RunUnitOnJumpAnimation() {}
    void PlayerSpeedUpdate(float speedClamped);

  private:
    void InitData();
    void HandleCameraFollow(CameraFollowStateEvent data);
    void ShopPanelStateChanged(ShopPanelStateChangedEvent data);
    void GameStateChanged(corvane::GameState gameState);
    void RunIdleAnimation();
    void StopIdleAnimation();
    void AnimateZMoveSpeed(float targetValue);
    void UpdateCameraPosition();
    void RunKnockOutAnimation();
    void ReturnFromKnockOut();

    bool canUpdate = false;
    engine::Node* followTarget = nullptr;
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 targetPosition{0.0f};
    glm::vec3 shopTargetPosition{0.0f, 2.45f, -8.0f};
    glm::vec3 shopInitPosition{0.0f};
    float shopTargetFov = 50.0f;
    float shopInitFov = 60.0f;
    float currentZFollowSpeed = 0.0f;
    float zSpeedTweenValue = 0.0f;  // what the follow-speed tween animates
    float maxFovValue = 72.0f;
    float playerForwardSpeedClamped = 0.0f;
    engine::TweenHandle scaleTween;
    engine::TweenHandle shopPositionTween;
    engine::TweenHandle shopFovTween;
    engine::TweenHandle moveZSpeedTween;
    engine::TweenHandle knockOutTween;
    bool pulledBack = false;
    bool finishFlight = false;
    glm::vec3 finishHoop{0.0f};
};

}  // namespace velmora
