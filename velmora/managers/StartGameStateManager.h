#pragma once

#include <cstdint>
#include <string>

#include "corvane/systems/fade/FadeType.h"
#include "corvane/systems/gamestate/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class Scene;
}

namespace velmora {

struct GameLevelFinishedEvent;

// The level controller, one per level scene: uncovers the scene once it has loaded, puts
// the game into the scene's start state, reports the start and end of the run to
// analytics, and on the way out asks for an interstitial and covers the screen before the
// next level loads.
class StartGameStateManager : public engine::Component {
  public:
    // Configured per scene.
    corvane::GameState startGameState = corvane::GameState::Menu;
    std::string fadePrefab = "AlphaFade";

    // Invoking it starts the end-of-level transition of the current level scene.
    static engine::Event<>& StartFadeIn();

    // Runs played on this install ("LC").
    static std::int32_t LevelCount();
    static void SetLevelCount(std::int32_t value);

    std::int32_t LevelTimer() const { return levelTimer; }
    std::int32_t LevelNumber() const { return levelNumber; }
    const std::string& LevelName() const { return levelName; }
    // The "time" of the last level_finish sent.
    std::int32_t LastFinishTime() const { return lastFinishTime; }

    void Awake() override;

  private:
    void SetFadeIn(engine::Scene& scene);
    void FadeDone(corvane::FadeType fadeType);
    void StartFadeInState();
    void OnGameLevelStart();
    void OnGameLevelFinished(GameLevelFinishedEvent data);
    // A fade asked for while another runs is dropped; the level must not stay stuck, so
    // the request waits for the running fade instead.
    void RequestFade(corvane::FadeType fadeType);
    engine::Routine RequestFadeWhenFree(corvane::FadeType fadeType);

    std::int32_t levelTimer = 0;
    std::int32_t levelNumber = 0;
    std::string levelName;
    std::int32_t lastFinishTime = 0;
};

}  // namespace velmora
