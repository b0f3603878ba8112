/*
 * Checks the timing of the race countdown by recording when two published events arrive. A lone
 * RaceStarter node is ticked for five seconds, the listeners note the engine time of each event,
 * and the gap between the two is compared with the starter's own constant.
 */
#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/levels/RaceStarter.h"

namespace velmora {
namespace {

// The listeners are plain functions and can capture nothing, so the times go into file-level
// vectors, which the test clears before it registers them.
std::vector<double> prepared, done;
void OnPrepare() {
    prepared.push_back(engine::Time::TimeSinceStart());
}
void OnDone() {
    done.push_back(engine::Time::TimeSinceStart());
}

TEST(RaceStarter, CountdownEndsOnce2Point7SecondsAfterThePrepareStep) {
    engine::App app;
    prepared.clear();
    done.clear();
    corvane::PubSubManager::RegisterListener<UnitsPrepareForRunningEvent>(&OnPrepare);
    corvane::PubSubManager::RegisterListener<TimerCountDoneEvent>(&OnDone);
    auto* starter = engine::CreateNode("Race")->AddComponent<RaceStarter>();
    // 300 frames run well past the 2.7 seconds, so a second countdown event would have time to
    // show up in the counts below.
    for (int i = 0; i < 60 * 5; ++i)
        app.Tick(app.FrameStep());
    corvane::PubSubManager::UnregisterListener<UnitsPrepareForRunningEvent>(&OnPrepare);
    corvane::PubSubManager::UnregisterListener<TimerCountDoneEvent>(&OnDone);

    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_EQ(done.size(), 1u);
    // Events can only fire on a frame, so the gap may be off by one frame of 1/60 second.
    EXPECT_NEAR(done[0] - prepared[0], RaceStarter::kCountdownSeconds, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(starter->CountdownDone());
    EXPECT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Game);
}

}  // namespace
}  // namespace velmora
