#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "velmora/levels/AutoplayStyle.h"
#include "velmora/levels/RoutePlanner.h"

namespace engine {
class Button;
}

namespace velmora {

struct LevelData;
class RaceStarter;
class UITimerCountController;
class StageCompletePanelController;
class LeaderboardController;
class ShopPanelController;
class SkinsSpawnManager;

// A built-in player that plays the whole level through the same touch input a person
// gives: on the menu, when the balance buys a skin not yet owned, it opens the shop, taps
// the cheapest such skin and closes the shop again; it taps the start button where it is drawn,
// holds a finger on the screen during the race and steers by dragging sideways, in its style:
// a skilled player plans a line round the obstacles, through the boosts and to the best finish
// trampoline it can reach, and slips now and then; a holding one never drags; a careless one
// drags about at random. It taps the stage panel away and continue on the leaderboard, and
// closes an interstitial once its close button shows.
class AutoPlayer : public engine::Component {
  public:
    const LevelData* level = nullptr;
    // Set with --race: the race starts without the menu.
    RaceStarter* starter = nullptr;
    // Off for a headless --race, which ends when the field has scored.
    bool playResults = true;
    AutoplayStyle style = AutoplayStyle::Skilled;

    // How far ahead on its line a skilled player looks, and the most it turns (a drag of a
    // fifth of the screen's height: the joystick's whole reach).
    static constexpr float kLookAhead = 3.5f;
    static constexpr float kMaxYaw = 18.0f;
    // A skilled player's slips: its aim drifts off the line by about this much, and in this
    // share of races it settles for the trampoline next to the best one.
    static constexpr float kAimError = 0.45f;
    static constexpr float kSettleChance = 0.2f;
    // The racer's heading per screen height of drag (joystick gain × steering angle).
    static constexpr float kYawPerScreenHeight = 90.0f;
    // How long it stays on the menu once start can be pressed.
    static constexpr double kMenuSeconds = 1.0;
    // How long it looks at the stage panel before tapping it away.
    static constexpr double kReadPanelSeconds = 0.6;
    // And at the leaderboard once continue is accepted.
    static constexpr double kReadLeaderboardSeconds = 2.0;
    // How long it admires a new skin before closing the shop.
    static constexpr double kAdmireSkinSeconds = 1.2;

    enum class Step { Menu, Countdown, Race, Results, Done };
    enum class ShopStep { Closed, Opening, Buying, Closing, Done };

    // The line a skilled player follows (planned as its race starts and after each fall).
    const Route& PlannedRoute() const { return route; }
    bool Pressed() const { return pressed; }
    Step CurrentStep() const { return step; }
    ShopStep CurrentShopStep() const { return shopStep; }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void OnCountdownDone() { countdownDone = true; }
    void Drive(double now);
    // The heading a style asks for now, in degrees.
    float SteerYaw(const glm::vec3& position, double now);
    void PlanFrom(const glm::vec3& position);
    float Uniform(float lo, float hi);
    void PlayResults(double now);
    // The shop visit before start; true while it keeps the player on the menu.
    bool Shop(double now);
    // A short tap at the middle of the button as it is drawn; false when it has no place
    // on the screen.
    bool Tap(const engine::Button& button, double now);

    Step step = Step::Menu;
    ShopStep shopStep = ShopStep::Closed;
    double boughtAt = -1.0;
    bool countdownDone = false;
    bool pressed = false;
    glm::vec2 pressPosition{0.0f};
    double menuReadyAt = -1.0;
    double panelOpenedAt = -1.0;
    double continueAllowedAt = -1.0;
    bool panelTapped = false;
    double nextAdTap = 0.0;
    // The player's own dice, apart from the game's stream: its style must not change the
    // bots' race.
    std::uint64_t dice = 0;
    Route route;
    std::unique_ptr<RoutePlanner> planner;
    RouteWish wish;
    float lastZ = 0.0f;
    float aimError = 0.0f;
    double nextAimChange = 0.0;
    float carelessYaw = 0.0f;
    double nextCarelessDrag = 0.0;
    // Looked up every frame: remembered rather than searched for.
    engine::Scene::Cached<UITimerCountController> timerCache;
    engine::Scene::Cached<StageCompletePanelController> panelCache;
    engine::Scene::Cached<LeaderboardController> boardCache;
    engine::Scene::Cached<ShopPanelController> shopCache;
    engine::Scene::Cached<SkinsSpawnManager> spawnerCache;
};

}  // namespace velmora
