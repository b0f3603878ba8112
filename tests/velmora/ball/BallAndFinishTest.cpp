/*
 * Follows a racer's ball from running to the finish: first its scale and bounce, then what a hit
 * on the hoop sets off for the player and for a bot. The finish tests call OnBallHoopHit directly,
 * step the race through the fixture and watch two published events, which FinishRun counts. A
 * player's hit ends the level after half a second, while a bot's hit asks for a place on the
 * finish through an event that carries a callback. The waits sit just before or after the timed
 * steps, so changing a duration in the game means changing them too.
 */
#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "velmora/ball/UnitBallController.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/events/RespawnUnitsOnFinishEvent.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/base/UnitDeathTrigger.h"
#include "velmora/units/base/UnitForwardMovement.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora::test {
namespace {

using corvane::PubSubManager;

UnitBallController* BallOf(UnitController* u) {
    return u->unitBallController;
}
// Reads x alone as the ball's size. The ball must have a child named "Ball Model", as the result
// of the look-up is used without a check.
float BallScale(UnitBallController* b) {
    return b->GetNode().FindChild("Ball Model")->LocalScale().x;
}

TEST(Ball, HiddenAtFirstBouncesWhileRunningShrinksInJumpsGrowsForTheFinish) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 100.0f);
    PlayerController* player = f.Player(glm::vec3(0.0f));
    UnitBallController* ball = BallOf(player);
    EXPECT_FLOAT_EQ(BallScale(ball), 0.0f);
    EXPECT_FLOAT_EQ(ball->InitBallScale(), 1.0f);
    f.Seconds(0.3);
    f.CountdownDone();
    player->ForwardMovement()->StartMoveForward();
    f.Seconds(0.35);
    EXPECT_FLOAT_EQ(BallScale(ball), 1.0f) << "grown in 0.3 s while running";
    engine::Node* model = ball->GetNode().FindChild("Ball Model");
    // Starts at the rest height, so it records downward movement alone. The limit of -0.4 leaves
    // room for frames that don't land exactly on the lowest point.
    float lowest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        f.Frames(1);
        lowest = std::min(lowest, model->LocalPosition().y);
    }
    EXPECT_LT(lowest, -0.4f) << "bounces down towards -0.6";

    ball->StopMoveIdleAnimation();
    // No frame has run since the stop: the height goes back at once, while the scale takes time to
    // shrink.
    EXPECT_FLOAT_EQ(model->LocalPosition().y, 0.0f);
    // Half of the 0.3 s, to catch the ball partway with a scale strictly between 0 and 1.
    f.Seconds(0.15);
    const float midShrink = BallScale(ball);
    EXPECT_GT(midShrink, 0.0f);
    EXPECT_LT(midShrink, 1.0f);
    ball->StartMoveIdleAnimation();  // cancels the shrink, grows from where it is
    f.Frames(1);
    // A restart from zero would show here as a smaller scale than the one just measured.
    EXPECT_GE(BallScale(ball), midShrink);
    f.Seconds(0.35);
    EXPECT_FLOAT_EQ(BallScale(ball), 1.0f);

    ball->StopMoveIdleAnimation();
    // Called with no frame after the stop, so the shrink has to be cancelled; otherwise it would
    // still pull the scale down. The height staying at 0 shows that the bounce does not start
    // again.
    ball->OnFinishJump();
    f.Seconds(0.35);
    EXPECT_FLOAT_EQ(BallScale(ball), 1.0f) << "the finish jump grows it straight back";
    EXPECT_FLOAT_EQ(model->LocalPosition().y, 0.0f);
}

// Sets up a race in the Game state and counts both finish events. The last bot event is kept
// whole, so that a test can call its callback later.
struct FinishRun {
    RaceFixture f;
    int playerFinished = 0;
    int botsToFinish = 0;
    RespawnUnitsOnFinishEvent lastBot;

    FinishRun() {
        corvane::GameStateManager::SetCurrentState(corvane::GameState::Game);
        f.Platform("Floor", -5.0f, 100.0f);
        PubSubManager::RegisterListener<PlayerOnFinishEvent>(engine::ListenerId::Keyed(this, 1),
                                                             [this] { ++playerFinished; });
        PubSubManager::RegisterListener<RespawnUnitsOnFinishEvent>(
            engine::ListenerId::Keyed(this, 2), [this](RespawnUnitsOnFinishEvent e) {
                ++botsToFinish;
                lastBot = e;
            });
    }
    // The listeners capture this and sit in a static manager, so they must go before the object
    // does; a later publish would otherwise call into a dead FinishRun. The keys have to match
    // those used to register.
    ~FinishRun() {
        PubSubManager::UnregisterNonParameterizedListener<PlayerOnFinishEvent>(
            engine::ListenerId::Keyed(this, 1));
        PubSubManager::UnregisterListener<RespawnUnitsOnFinishEvent>(
            engine::ListenerId::Keyed(this, 2));
    }
};

TEST(Finish, PlayersBallThroughTheHoopCompletesTheLevelHalfASecondLater) {
    FinishRun r;
    PlayerController* player = r.f.Player(glm::vec3(0.0f, 0.0f, 10.0f));
    r.f.Seconds(0.3);
    r.f.CountdownDone();
    r.f.Frames(2);
    UnitBallController* ball = BallOf(player);
    auto* data = player->GetNode().GetComponent<UnitTraveledDataController>();

    ball->OnBallHoopHit(glm::vec3(0.0f, -1.0f, 0.0f));
    // These checks run before any frame, so the hit itself must have stopped the position updates
    // and the death check and set the ball loose.
    EXPECT_TRUE(data->UpdatePositionBlocked());
    EXPECT_FALSE(player->DeathTrigger()->CanUpdate());
    EXPECT_FALSE(data->traveledUnitInfoController->GetNode().ActiveSelf()) << "label hidden";
    EXPECT_FALSE(ball->sphereCollider->Enabled());
    EXPECT_EQ(ball->GetNode().Parent(), nullptr) << "the ball drops free";
    EXPECT_FALSE(ball->GetNode().GetComponent<engine::Rigidbody>()->IsKinematic());
    ball->OnBallHoopHit(glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(UIDistanceTraveledController::AmountUnitsOnFinish(), 1) << "scores once";

    r.f.Seconds(0.45);
    EXPECT_EQ(r.playerFinished, 0) << "not at once";
    EXPECT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Game);
    EXPECT_FALSE(ball->GetNode().ActiveSelf()) << "ball hidden 0.3 s after scoring";
    // Brings the time since the hit to 0.55 s, just past the half second; the checks above stood
    // at 0.45 s.
    r.f.Seconds(0.1);
    EXPECT_EQ(r.playerFinished, 1);
    EXPECT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::LevelComplete);
    EXPECT_FALSE(player->GetNode().ActiveSelf());
    EXPECT_EQ(r.botsToFinish, 0);

    // A scored racer moved below the death height is not respawned.
    player->GetNode().SetActive(true);
    player->GetNode().SetPosition(glm::vec3(0.0f, -20.0f, 0.0f));
    r.f.Frames(3);
    EXPECT_FALSE(player->IsDead());
}

TEST(Finish, ScoringBotReappearsOnAFinishSpotAndStandsIdle) {
    FinishRun r;
    EnemyController* bot = r.f.Bot(glm::vec3(0.0f, 0.0f, 10.0f));
    r.f.Seconds(0.3);
    r.f.CountdownDone();
    r.f.Seconds(0.5);
    bot->StartJumpingOnFinish(glm::vec3(0.0f, 6.0f, 4.0f), glm::vec3(0.0f, 5.0f, 20.0f), 3);
    EXPECT_EQ(bot->GetNode().GetComponent<UnitTraveledDataController>()->BonusType(), 3);
    r.f.Seconds(0.5);
    BallOf(bot)->OnBallHoopHit(glm::vec3(0.0f, -1.0f, 0.0f));
    r.f.Seconds(0.55);
    // Also past the half second, but a bot's score must neither count as the player's finish nor
    // end the level.
    EXPECT_EQ(r.playerFinished, 0);
    EXPECT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Game);
    // Stops the test if no event came, since lastBot would then hold no usable callback.
    ASSERT_EQ(r.botsToFinish, 1);
    EXPECT_EQ(r.lastBot.unitTransform, &bot->GetNode());
    EXPECT_FALSE(bot->GetNode().ActiveSelf());

    // The finish platform's part: move it, then call back.
    bot->GetNode().SetPosition(glm::vec3(3.0f, 0.0f, 50.0f));
    r.lastBot.OnUnitFinishRespawn();
    EXPECT_TRUE(bot->GetNode().ActiveSelf());
    r.f.Seconds(0.35);
    EXPECT_FLOAT_EQ(bot->GetNode().LocalScale().x, 1.0f);
    // Taken after the bot has grown back to full size. The first check below catches drift in the
    // following second, the second one also catches movement before this point.
    const glm::vec3 at = bot->GetNode().Position();
    r.f.Seconds(1.0);
    EXPECT_NEAR(bot->GetNode().Position().z, at.z, 0.05f) << "idle: its routines ended";
    EXPECT_NEAR(bot->GetNode().Position().z, 50.0f, 0.1f);
}

}  // namespace
}  // namespace velmora::test
