/*
 * Runs racers on a test course and checks the bot's brain, the player's camera events and shop
 * pose, the animator flags and the death height. Each test sets up a floor and racers with
 * RaceFixture, lets them settle where that matters, sends the event or calls the method that
 * starts the behaviour, and advances simulated time to just before and just after the expected
 * change. The brain tests work with ranges, because each bot draws its own delay, force and noise.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/events/CameraFollowStateEvent.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitAnimationsController.h"
#include "velmora/units/base/UnitDeathTrigger.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/enemy/EnemyBrainController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/enemy/EnemyForwardMovement.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora::test {
namespace {

using corvane::PubSubManager;

TEST(Brain, EngagesTheDriveAfterItsReactionDelayAndKeepsTheMoveForceItDrew) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    std::vector<EnemyController*> bots;
    for (int i = 0; i < 6; ++i)
        bots.push_back(f.Bot(glm::vec3(-5.0f + 2.0f * i, 0.0f, 0.0f)));
    f.Seconds(0.5);
    // -1 marks a bot that has not started yet.
    std::vector<double> started(bots.size(), -1.0);
    const double t0 = f.app.SimulatedSeconds();
    f.CountdownDone();
    f.RunUntil(
        [&] {
            bool all = true;
            // The loop does not stop at the first bot still waiting, so the start of each later
            // one is noted in the same call.
            for (std::size_t i = 0; i < bots.size(); ++i) {
                if (started[i] < 0 && bots[i]->IsMovingForward())
                    started[i] = f.app.SimulatedSeconds() - t0;
                all = all && started[i] >= 0;
            }
            return all;
        },
        1.0);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE(i);
        const float delay = bots[i]->Brain()->ReactionDelay();
        EXPECT_GE(delay, 0.1f);
        EXPECT_LE(delay, 0.2f);
        // The result of the wait above is not checked: a bot that never started still holds -1 and
        // fails here.
        EXPECT_GE(started[i], 0.1 - 1e-6);
        // The longest delay is 0.2 s, which leaves 0.1 s for the brain's tick, plus two frames of
        // slack.
        EXPECT_LE(started[i], 0.3 + 2.0 / 60.0) << "a tick plus the reaction delay at most";
        const float force = bots[i]->ForwardMovement()->moveForce;
        EXPECT_GE(force, 0.7f * RacerPrefabs::kEnemyMoveForce);
        EXPECT_LE(force, 1.1f * RacerPrefabs::kEnemyMoveForce);
    }
    // Different offsets keep the bots from wandering in step with each other.
    EXPECT_NE(bots[0]->Brain()->RandomXNoiseOffset(), bots[1]->Brain()->RandomXNoiseOffset());
}

TEST(Brain, TargetLineStartsAtTheSpawnXAndBlendsIntoTheWanderOver35Units) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    EnemyController* bot = f.Bot(glm::vec3(3.0f, 0.0f, 10.0f));
    EnemyBrainController* brain = bot->Brain();
    // The bot spawns at z 10, so the blend runs from 10 to 45. At its start the line is exactly
    // the spawn x of 3, and from 45 on the spawn x has no weight left.
    EXPECT_FLOAT_EQ(brain->GetNoiseValues(10.0f, brain->CurrentNoiseScale()), 3.0f);
    EXPECT_FLOAT_EQ(brain->GetNoiseDirection(10.0f), 0.0f) << "on its line at the spawn";
    const float far = brain->GetNoiseValues(60.0f, brain->CurrentNoiseScale());
    EXPECT_LE(std::abs(far), brain->noiseAmplitude);
    // Repeats the wander formula at z 45. The noise value, from 0 to 1, is stretched to -1 to 1
    // and scaled: 0.75 would give half the amplitude.
    const float wander = brain->noiseAmplitude *
                         (2.0f * engine::Random::PerlinNoise(brain->RandomXNoiseOffset(),
                                                             45.0f * brain->CurrentNoiseScale()) -
                          1.0f);
    EXPECT_NEAR(brain->GetNoiseValues(45.0f, brain->CurrentNoiseScale()), wander, 1e-5f);
    // Each bot varies the set noise scale by up to a tenth either way.
    EXPECT_GE(brain->CurrentNoiseScale(), 0.9f * brain->noiseScale);
    EXPECT_LE(brain->CurrentNoiseScale(), 1.1f * brain->noiseScale);
}

TEST(Brain, ABotAirborneWhenActivatedEngagesOnlyAfterItHasLanded) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f, 3.0f, 0.0f));  // placed above the roof
    f.Seconds(0.5);
    f.CountdownDone();
    // No ground under the legs: the racer jumps by itself, and the brain waits.
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsJumping(); }, 0.3));
    // Longer than the 0.3 s that tick and reaction delay take at most, so a brain that did not
    // wait for the landing would have engaged by now.
    f.Seconds(0.4);
    ASSERT_TRUE(bot->IsJumping());
    EXPECT_FALSE(bot->Brain()->OnTouchDone());
    EXPECT_FALSE(bot->ForwardMovement()->IsTouching());
    ASSERT_TRUE(f.RunUntil([&] { return !bot->IsJumping(); }, 3.0));
    // After the landing only the usual tick and delay remain, at most about 0.3 s.
    ASSERT_TRUE(f.RunUntil([&] { return bot->IsMovingForward(); }, 0.35));
}

// Collects camera events in the order they are sent. The listener is keyed by the log's address
// and removed in the destructor, so the log must stay where it was built.
struct CameraLog {
    std::vector<CameraFollowStateEvent> events;
    CameraLog() {
        PubSubManager::RegisterListener<CameraFollowStateEvent>(
            engine::ListenerId::Keyed(this, 1),
            [this](CameraFollowStateEvent e) { events.push_back(e); });
    }
    ~CameraLog() {
        PubSubManager::UnregisterListener<CameraFollowStateEvent>(
            engine::ListenerId::Keyed(this, 1));
    }
};

TEST(PlayerRacer, CameraFocusesHalfASecondAfterTheUncoveringFadeAndFollowsWhenActive) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    // The wall gives the run an end: the hit on it is what must stop the camera.
    f.Wall(8.0f);
    // Built before the player, so an event sent while the player is created would show up too.
    CameraLog log;
    PlayerController* player = f.Player(glm::vec3(0.0f));
    corvane::FadeGameManager::OnFadeComplete().Invoke(corvane::FadeType::FadeIn);
    f.Seconds(1.0);
    EXPECT_TRUE(log.events.empty()) << "a covering fade does nothing";
    corvane::FadeGameManager::OnFadeComplete().Invoke(corvane::FadeType::FadeOut);
    // 0.45 s and then 0.55 s lie on either side of the half second.
    f.Seconds(0.45);
    EXPECT_TRUE(log.events.empty());
    f.Seconds(0.1);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].FollowState, CameraFollowStates::FocusOnStart);
    EXPECT_EQ(log.events[0].FollowTarget, &player->GetNode());

    f.CountdownDone();
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].FollowState, CameraFollowStates::StartFollow);
    // The test starts the run itself and does not go through input.
    player->ForwardMovement()->StartMoveForward();
    ASSERT_TRUE(f.RunUntil([&] { return player->IsHit(); }, 3.0));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[2].FollowState, CameraFollowStates::StopFollow);
    EXPECT_EQ(log.events[2].FollowTarget, nullptr);
}

TEST(PlayerRacer, ShopPoseTurnsToFaceTheCameraAndBack) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    PlayerController* player = f.Player(glm::vec3(0.0f));
    auto* anim = player->Animations()->anim;
    f.Frames(2);
    PubSubManager::Publish(ShopPanelStateChangedEvent{true});
    f.Seconds(0.25);
    const float mid = player->GetNode().EulerAngles().y;
    EXPECT_GT(std::abs(mid - 180.0f), 1.0f) << "on its way";
    f.Seconds(0.3);
    // The remainder brings the angle into -180 to 180, and its absolute value makes 180 and -180
    // the same. Either way of turning is therefore accepted.
    EXPECT_NEAR(std::abs(std::remainder(player->GetNode().EulerAngles().y, 360.0f)), 180.0f, 0.5f);
    EXPECT_TRUE(anim->GetBool(UnitAnimationsController::IsOnShop));
    // Closing half-way kills the turn and starts back from where the racer is.
    PubSubManager::Publish(ShopPanelStateChangedEvent{false});
    f.Seconds(0.25);
    // Reopens while the turn back is still under way. The pose must again be complete after 0.55
    // s, although the turn did not start from 0.
    PubSubManager::Publish(ShopPanelStateChangedEvent{true});
    f.Seconds(0.55);
    EXPECT_NEAR(std::abs(std::remainder(player->GetNode().EulerAngles().y, 360.0f)), 180.0f, 0.5f);
    PubSubManager::Publish(ShopPanelStateChangedEvent{false});
    f.Seconds(0.55);
    // Here no absolute value is needed, as both 0 and 360 give a remainder of 0.
    EXPECT_NEAR(std::remainder(player->GetNode().EulerAngles().y, 360.0f), 0.0f, 0.5f);
    EXPECT_FALSE(anim->GetBool(UnitAnimationsController::IsOnShop));
}

TEST(Animations, GroundStateIsWrittenOnChangeOnlyAndResetClearsJumpAndHit) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    PlayerController* player = f.Player(glm::vec3(0.0f));
    UnitAnimationsController* a = player->Animations();
    engine::Animator* anim = a->anim;
    f.Seconds(0.5);
    EXPECT_TRUE(a->JumpOnGround());
    EXPECT_TRUE(anim->GetBool(UnitAnimationsController::IsGrounded));
    // Changes the flag without the controller knowing. A controller that wrote it each frame would
    // set it back to true within the five frames.
    anim->SetBool(UnitAnimationsController::IsGrounded, false);
    f.Frames(5);
    EXPECT_FALSE(anim->GetBool(UnitAnimationsController::IsGrounded))
        << "the same legs-ray result is not written again";

    // Sets the hit, the jump and the finish jump first, so that the reset has something to clear.
    a->SetHitAnimation();
    a->SetJumpAnimation(1);
    EXPECT_EQ(anim->GetInteger(UnitAnimationsController::JumpType), 1);
    a->SetFinishJump();
    EXPECT_TRUE(anim->GetBool(UnitAnimationsController::FinishJump));
    // A finish jump blocks another one until ResetData allows it again.
    EXPECT_FALSE(a->CanJumpOnFinish());
    a->ResetData();
    EXPECT_FALSE(anim->GetTrigger(UnitAnimationsController::Jump));
    EXPECT_FALSE(anim->GetTrigger(UnitAnimationsController::HitWall));
    EXPECT_FALSE(anim->GetBool(UnitAnimationsController::FinishJump));
    EXPECT_TRUE(a->CanJumpOnFinish());
}

TEST(Death, ExactlyAtTheDeathHeightCountsAsFallen) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f, 20.0f);
    PlayerController* player = f.Player(glm::vec3(0.0f));
    f.Seconds(0.3);
    f.CountdownDone();
    f.Frames(2);
    // A kinematic body is not moved by gravity, so the racer stays at exactly the heights set
    // below.
    player->Body()->SetIsKinematic(true);
    player->GetNode().SetPosition(glm::vec3(0.0f, -9.99f, 0.0f));
    f.Frames(2);
    EXPECT_FALSE(player->IsDead());
    // -10 has an exact float value, so this tests that the limit itself counts, while -9.99 did
    // not.
    player->GetNode().SetPosition(glm::vec3(0.0f, -10.0f, 0.0f));
    f.Frames(2);
    // Counts respawns and does not ask for the dead state again. Exactly one shows that the death
    // was handled once, although two frames passed at that height.
    EXPECT_EQ(f.respawner->respawns, 1);
}

}  // namespace
}  // namespace velmora::test
