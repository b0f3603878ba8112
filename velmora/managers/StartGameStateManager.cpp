#include "velmora/managers/StartGameStateManager.h"

#include <cmath>

#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "velmora/analytics/LevelFinishEvent.h"
#include "velmora/analytics/LevelStartEvent.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/events/GameLevelFinishedEvent.h"
#include "velmora/events/GameLevelStartEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {

using corvane::FadeGameManager;
using corvane::FadeType;
using corvane::PubSubManager;

namespace {
// Both ends of a run are rounded down before they are subtracted, so the result can be off by
// almost a second: 10.9 to 12.1 counts as 2 seconds.
std::int32_t WholeSecondsNow() {
    return static_cast<std::int32_t>(std::floor(engine::Time::TimeSinceStart()));
}
}  // namespace

engine::Event<>& StartGameStateManager::StartFadeIn() {
    static engine::Event<> startFadeIn{"StartFadeIn"};
    return startFadeIn;
}

std::int32_t StartGameStateManager::LevelCount() {
    return corvane::SaveManager::Load(SaveKeys::LevelCount, std::int32_t{0});
}

void StartGameStateManager::SetLevelCount(std::int32_t value) {
    corvane::SaveManager::Save(SaveKeys::LevelCount, value);
}

void StartGameStateManager::Awake() {
    Own(engine::SceneManager::Get().sceneLoaded.Connect(this, &StartGameStateManager::SetFadeIn));
    Own(FadeGameManager::OnFadeComplete().Connect(this, &StartGameStateManager::FadeDone));
    Own(StartFadeIn().Connect(this, &StartGameStateManager::StartFadeInState));
    Own(PubSubManager::Connect<GameLevelStartEvent>(this,
                                                    &StartGameStateManager::OnGameLevelStart));
    Own(PubSubManager::Connect<GameLevelFinishedEvent>(
        this, &StartGameStateManager::OnGameLevelFinished));
    engine::Physics::SetAutoSimulation(true);
    PlayLevelState::ResetData();
}

// Despite the method's name it requests FadeOut, the fade that uncovers the scene; FadeIn covers
// it.
void StartGameStateManager::SetFadeIn(engine::Scene&) {
    RequestFade(FadeType::FadeOut);
}

void StartGameStateManager::FadeDone(FadeType fadeType) {
    if (fadeType == FadeType::FadeOut) {
        if (startGameState == corvane::GameState::Menu)
            GameSounds::PlayMusic(GameMusic::Menu);
        corvane::GameStateManager::SetCurrentState(startGameState);
    } else {
        // The load waits for the end of the covering fade, so the change of scene is hidden.
        LoadLevelManager::LoadNextLevel(false);
    }
}

void StartGameStateManager::StartFadeInState() {
    corvane::AdvertisingManager::ShowInterstitial("level_finish", nullptr);
    RequestFade(FadeType::FadeIn);
}

// Starts the fade at once if none is in the way, otherwise hands it to a routine that waits. A
// request made during another fade is delayed, not dropped.
void StartGameStateManager::RequestFade(FadeType fadeType) {
    if (FadeGameManager::CanStartFade()) {
        FadeGameManager::StartGameFade(fadeType, fadePrefab);
        return;
    }
    StartRoutine(RequestFadeWhenFree(fadeType));
}

engine::Routine StartGameStateManager::RequestFadeWhenFree(FadeType fadeType) {
    co_await engine::Until([] { return FadeGameManager::CanStartFade(); });
    FadeGameManager::StartGameFade(fadeType, fadePrefab);
}

void StartGameStateManager::OnGameLevelStart() {
    // Time, number and name are kept for the finish event, which then describes the level that was
    // started even if the current index has moved on.
    levelTimer = WholeSecondsNow();
    levelNumber = LoadLevelManager::CurrentLevelIndex();
    levelName = "scene" + std::to_string(levelNumber);
    // Raised and saved before it is read back: a saved count of 7 is sent as 8. The finish event
    // reads it again without raising it, so both events of a run carry the same count.
    SetLevelCount(LevelCount() + 1);
    LevelStartEvent e;
    e.LevelCount = LevelCount();
    e.LevelNumber = levelNumber;
    e.LevelRandom = true;
    e.LevelDiff = "normal";
    e.LevelType = "normal";
    e.LevelName = levelName;
    corvane::AnalyticsManager::SendEvent(e);
}

void StartGameStateManager::OnGameLevelFinished(GameLevelFinishedEvent data) {
    LevelFinishEvent e;
    e.LevelCount = LevelCount();
    e.LevelNumber = levelNumber;
    e.LevelRandom = true;
    e.LevelDiff = "normal";
    e.LevelType = "normal";
    e.LevelName = levelName;
    e.Progress = 100;
    e.Continue = 0;
    e.Result = data.GameLevelDoneType == GameLevelDoneType::win ? "win" : "lose";
    e.Time = WholeSecondsNow() - levelTimer;
    lastFinishTime = e.Time;
    corvane::AnalyticsManager::SendEvent(e);
    GameSounds::PlayFinish(data.GameLevelDoneType);
}

}  // namespace velmora
