#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/fade/FadeType.h"
#include "corvane/systems/gamestate/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace velmora {

struct GameLevelFinishedEvent;
class LeaderboardController;
struct ShopPanelStateChangedEvent;

// Watches one level for the command line and writes its part of the run report: the
// standings from the scene's race model, the result and coins the player got, the run's
// time as analytics saw it, and a timeline of the loop's steps in simulated seconds.
// Ends a headless --race run once every racer has scored.
class RaceReport : public engine::Component {
  public:
    int buildIndex = 0;
    bool quitWhenFinished = false;

    bool AllFinished() const;
    nlohmann::json ToJson() const;
    // Adds a step to the timeline at the current simulated time; the name is a literal.
    void Note(const char* step);
    // The timeline's latest step, or "" before the first.
    const char* LastStep() const { return timeline.empty() ? "" : timeline.back().step; }
    // Continue was pressed: the level's coins have been paid and its progress saved.
    bool Continued() const { return continued; }

    void Awake() override;
    void Update() override;

  private:
    void OnFadeComplete(corvane::FadeType type);
    void OnGameState(corvane::GameState state);
    void OnStart() { Note("start"); }
    void OnCountdownDone() { Note("countdown_done"); }
    void OnPlayerScored() {
        Note("player_scored");
        playerScored = true;
    }
    void OnLevelFinished(GameLevelFinishedEvent data);
    void OnStagePanelClosed() { Note("stage_panel_closed"); }
    void OnCurrency(corvane::Coins amount, corvane::Coins delta);
    void OnShop(ShopPanelStateChangedEvent data);
    void OnSkinPurchased(int) { Note("skin_bought"); }
    void OnContinue();

    struct Step {
        double t;
        const char* step;
    };
    std::vector<Step> timeline;
    std::optional<std::string> result;
    std::optional<int> time;
    double coins = 0.0;
    int stage = 0;  // when the level began; continue moves the progression on
    bool playerScored = false;
    bool continued = false;
    bool leaderboardNoted = false;
    bool uncoveredNoted = false;
    bool adShowing = false;
    double lastAdShowTime = -1.0;
    bool finishedNoted = false;
    engine::Scene::Cached<LeaderboardController> leaderboard;
};

}  // namespace velmora
