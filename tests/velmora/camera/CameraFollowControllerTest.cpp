#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScreenFlash.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/events/CameraFollowStateEvent.h"
#include "velmora/prefabs/course/CoursePrefabs.h"

namespace velmora {
namespace {

using corvane::PubSubManager;

TEST(CameraFollow, FieldOfViewWidensWithSpeedUpToAFifthMore) {
    struct Case {
        float ratio, fov;
    };
    // The view gains 9.6 degrees per 1.0 of ratio, so 0.5 gives 64.8 and 1.25 gives exactly 72,
    // which is 60 × 1.2. The last case shows that it stops there.
    for (Case c : {Case{0.0f, 60.0f}, Case{0.5f, 64.8f}, Case{1.0f, 69.6f}, Case{1.25f, 72.0f},
                   Case{2.0f, 72.0f}}) {
        SCOPED_TRACE(c.ratio);
        EXPECT_NEAR(CameraFollowController::FieldOfViewFor(60.0f, c.ratio), c.fov, 1e-4f);
    }
}

struct Rig {
    // Declared first, so the app exists before the constructor creates nodes and outlives the
    // pointers below.
    engine::App app;
    CameraFollowController* camera = nullptr;
    engine::Node* target = nullptr;

    Rig() {
        LevelCamera data;
        data.fieldOfView = 60.0f;
        data.xFollowSpeed = 5.0f;
        data.yFollowSpeed = 3.0f;
        data.zFollowSpeed = 8.0f;
        camera =
            engine::Instantiate([&](engine::Node& n) { CoursePrefabs::BuildCameraRig(n, data); },
                                "Rig", nullptr)
                ->GetComponent<CameraFollowController>();
        target = engine::CreateNode("Target");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }
    // StopFollow goes out without a target; the other states carry the rig's target node.
    void Send(CameraFollowStates state) {
        PubSubManager::Publish(CameraFollowStateEvent{
            state, state == CameraFollowStates::StopFollow ? nullptr : target});
    }
};

TEST(CameraFollow, SpeedReportsReachTheWideViewAfterThirtyFourSteps) {
    Rig rig;
    EXPECT_EQ(rig.camera->cameraTransform->LocalScale(), glm::vec3(1.5f));
    EXPECT_FLOAT_EQ(rig.camera->MaxFovValue(), 72.0f);
    rig.Send(CameraFollowStates::FocusOnStart);
    auto& report = CameraFollowController::OnPlayerSpeedUpdate();
    // One report moves the clamped speed by at most 0.03: 33 of them give 0.99, still below 1, and
    // the 34th would give 1.02 but stops at the reported 1.0.
    for (int i = 0; i < 33; ++i)
        report.Invoke(1.0f);
    EXPECT_LT(rig.camera->PlayerForwardSpeedClamped(), 1.0f);
    report.Invoke(1.0f);
    EXPECT_FLOAT_EQ(rig.camera->PlayerForwardSpeedClamped(), 1.0f);
    rig.Frames(1);
    EXPECT_NEAR(rig.camera->childCamera->FieldOfView(), 69.6f, 1e-3f);
    // Going from 1.0 to 1.25 takes nine steps of 0.03; twenty leave a margin and show that the
    // speed doesn't overshoot.
    for (int i = 0; i < 20; ++i)
        report.Invoke(1.25f);
    rig.Frames(1);
    EXPECT_NEAR(rig.camera->childCamera->FieldOfView(), 72.0f, 1e-3f);
}

TEST(CameraFollow, StartFollowRampsTheForwardFollowWhileSidewaysFollowsAtOnce) {
    Rig rig;
    rig.Frames(1);
    rig.target->SetPosition({4.0f, 1.0f, 20.0f});
    rig.camera->xFollowSpeed = 1000.0f;  // dt × rate ≥ 1: lands on the target's x at once
    rig.Send(CameraFollowStates::StartFollow);
    // Read before a frame runs: starting to follow drops the forward rate to 0, and it climbs back
    // to 8 over the next frames.
    EXPECT_FLOAT_EQ(rig.camera->CurrentZFollowSpeed(), 0.0f);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.camera->cameraTransform->Position().x, 4.0f);
    EXPECT_LT(rig.camera->CurrentZFollowSpeed(), 8.0f);
    rig.Frames(15);  // past 0.2 s
    EXPECT_FLOAT_EQ(rig.camera->CurrentZFollowSpeed(), 8.0f);
    EXPECT_GT(rig.camera->cameraTransform->Position().z, 0.5f);

    // The finish flight follows forward at a fifth of the rate.
    CameraFollowController::OnPlayerFinishJump().Invoke(glm::vec3(0.0f));
    rig.Frames(15);
    // A fifth of the configured forward rate: 8 / 5 = 1.6.
    EXPECT_NEAR(rig.camera->CurrentZFollowSpeed(), 1.6f, 1e-4f);

    // Stopping leaves the rig where it is.
    rig.Send(CameraFollowStates::StopFollow);
    const glm::vec3 stopped = rig.camera->cameraTransform->Position();
    // The target moves away after the stop, so a camera that still followed would have to leave
    // its place.
    rig.target->SetPosition({-4.0f, 1.0f, 40.0f});
    rig.Frames(10);
    EXPECT_EQ(rig.camera->cameraTransform->Position(), stopped);
    EXPECT_FALSE(rig.camera->CanUpdate());
}

TEST(CameraFollow, AKnockOutInTheRacePullsBackAndFlashesUntilTheRacerRunsAgain) {
    Rig rig;
    rig.Frames(1);
    const glm::vec3 home = rig.camera->cameraChildTransform->LocalPosition();
    engine::ScreenFlash* flash = rig.camera->knockOutFlash;
    ASSERT_NE(flash, nullptr);

    // Outside the race a stop is no knock-out.
    corvane::GameStateManager::SetCurrentState(corvane::GameState::Menu);
    rig.Send(CameraFollowStates::StopFollow);
    rig.Frames(10);
    EXPECT_FALSE(rig.camera->IsPulledBack());
    EXPECT_EQ(rig.camera->cameraChildTransform->LocalPosition(), home);
    EXPECT_EQ(flash->Alpha(), 0.0f);

    corvane::GameStateManager::SetCurrentState(corvane::GameState::Game);
    rig.Send(CameraFollowStates::StartFollow);
    rig.Send(CameraFollowStates::StopFollow);
    rig.Frames(4);
    EXPECT_GT(flash->Alpha(), 0.3f);
    rig.Frames(60);
    EXPECT_TRUE(rig.camera->IsPulledBack());
    EXPECT_EQ(flash->Alpha(), 0.0f);
    const glm::vec3 back = rig.camera->cameraChildTransform->LocalPosition();
    EXPECT_NEAR(glm::distance(back, home + rig.camera->knockOutPullBack), 0.0f, 1e-4f);

    rig.Send(CameraFollowStates::StartFollow);
    rig.Frames(40);
    EXPECT_FALSE(rig.camera->IsPulledBack());
    EXPECT_NEAR(glm::distance(rig.camera->cameraChildTransform->LocalPosition(), home), 0.0f,
                1e-4f);
    corvane::GameStateManager::SetCurrentState(corvane::GameState::None);
}

// Start and target chosen so that a + (b - a) in float is not b.
TEST(CameraFollow, AFullStepLandsExactlyOnTheTarget) {
    Rig rig;
    rig.Frames(1);
    rig.camera->cameraTransform->SetPosition({1.1f, 1.1f, 0.0f});
    rig.target->SetPosition({3.3f, -0.7f, 0.0f});
    rig.camera->xFollowSpeed = 1000.0f;
    rig.camera->yFollowSpeed = 1000.0f;
    rig.Send(CameraFollowStates::FocusOnStart);
    rig.Frames(1);
    // Compares exactly on purpose: EXPECT_FLOAT_EQ allows a few rounding steps and would accept
    // the inexact sum.
    EXPECT_EQ(rig.camera->cameraTransform->Position().x, 3.3f);
    EXPECT_EQ(rig.camera->cameraTransform->Position().y, -0.7f);
}

TEST(CameraFollow, TheNewestCameraTakesTheCallbacks) {
    Rig rig;
    LevelCamera data;
    auto* second =
        engine::Instantiate([&](engine::Node& n) { CoursePrefabs::BuildCameraRig(n, data); },
                            "Second Rig", nullptr)
            ->GetComponent<CameraFollowController>();
    // Still one listener with two cameras alive: the second replaced the first instead of joining
    // it.
    EXPECT_EQ(CameraFollowController::OnPlayerSpeedUpdate().Count(), 1u);
    CameraFollowController::OnPlayerSpeedUpdate().Invoke(1.0f);
    EXPECT_FLOAT_EQ(rig.camera->PlayerForwardSpeedClamped(), 0.0f);
    // One report is one step of 0.03, and it reached the new camera alone; the first stayed at 0.
    EXPECT_FLOAT_EQ(second->PlayerForwardSpeedClamped(), 0.03f);
    // A destroyed camera is never called back.
    engine::SceneManager::Get().DestroyImmediate(&second->GetNode());
    // Zero, not one: the first camera is not put back when the second goes, so reports then reach
    // nobody.
    EXPECT_EQ(CameraFollowController::OnPlayerSpeedUpdate().Count(), 0u);
}

}  // namespace
}  // namespace velmora
