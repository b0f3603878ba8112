#include "velmora/levels/RaceStarter.h"

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/events/GameLevelStartEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/managers/PlayLevelState.h"

namespace velmora {

using corvane::PubSubManager;

engine::Routine RaceStarter::Run() {
    // One frame for the start platform to hand out its spawn points and the racers to appear.
    co_await engine::NextFrame();
    // Finishing the previous level paused the physics; this level's race brings it back.
    engine::Physics::SetAutoSimulation(true);
    // The level's own uncovering fade runs first; its end puts up the menu, which the
    // race then skips.
    co_await engine::Until([] { return !corvane::FadeGameManager::IsFading(); });
    PlayLevelState::IsPlay();
    corvane::GameStateManager::SetCurrentState(corvane::GameState::Game);
    PubSubManager::Publish(GameLevelStartEvent{});
    PubSubManager::Publish(UnitsPrepareForRunningEvent{});
    GameSounds::PlayMusic(GameMusic::Race);
    // The countdown screen is skipped, not its sound: a beep for each of 3, 2, 1. Each
    // number ends at its time from the press, as on the menu's countdown, so that uneven
    // frames do not lose the rest of a frame at every number.
    constexpr int kBeeps = 3;
    const double pressed = engine::Time::TimeSinceStart();
    for (int i = 1; i <= kBeeps; ++i) {
        GameSounds::Play(GameSound::CountdownBeep);
        const double end = pressed + kCountdownSeconds * i / kBeeps;
        co_await engine::Until([end] { return engine::Time::TimeSinceStart() >= end - 1e-6; });
    }
    GameSounds::Play(GameSound::CountdownGo);
    countdownDone = true;
    raceStartTime = engine::Time::TimeSinceStart();
    PubSubManager::Publish(TimerCountDoneEvent{});
}

}  // namespace velmora
