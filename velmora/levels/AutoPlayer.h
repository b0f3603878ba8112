#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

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
// holds a finger on the screen during the race and drags sideways to keep its racer on a line (the
// middle of the roofs, and at the finish the trampoline with the best multiplier), taps the stage
// panel away and continue on the leaderboard, and closes an interstitial once its close button
// shows.
class AutoPlayer : public engine::Component {
  public:
    const LevelData* level = nullptr;
    // Set with --race: the race starts without the menu.
    RaceStarter* starter = nullptr;
    // Off for a headless --race, which ends when the field has scored.
    bool playResults = true;

    // Degrees of heading per unit off the line, and the most it turns.
    static constexpr float kGain = 5.0f;
    static constexpr float kMaxYaw = 15.0f;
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

    float TargetX(float z) const;
    bool Pressed() const { return pressed; }
    Step CurrentStep() const { return step; }
    ShopStep CurrentShopStep() const { return shopStep; }

    void Awake() override;
    void Update() override;

  private:
    void OnCountdownDone() { countdownDone = true; }
    void Drive(double now);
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
    // Looked up every frame: remembered rather than searched for.
    engine::Scene::Cached<UITimerCountController> timerCache;
    engine::Scene::Cached<StageCompletePanelController> panelCache;
    engine::Scene::Cached<LeaderboardController> boardCache;
    engine::Scene::Cached<ShopPanelController> shopCache;
    engine::Scene::Cached<SkinsSpawnManager> spawnerCache;
};

}  // namespace velmora
