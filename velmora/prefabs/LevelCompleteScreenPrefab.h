#pragma once

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace velmora {

class CurrencyUIUpdate;
class LeaderboardController;
class PayoutBreakdownPanel;
class ResultsConfetti;
class StageCompletePanelController;

// What the results screen's builder hands back for wiring.
struct LevelCompleteScreen {
    engine::Node* root = nullptr;
    StageCompletePanelController* stageCompletePanel = nullptr;
    LeaderboardController* leaderboard = nullptr;
    engine::Button* closePanelButton = nullptr;
    engine::Button* continueButton = nullptr;
    PayoutBreakdownPanel* payout = nullptr;
    CurrencyUIUpdate* counter = nullptr;
    ResultsConfetti* confetti = nullptr;
};

// The results screen: the stage-complete panel (stage, the result in words, the player's
// place between two sliding bars, confetti for a win; a tap anywhere closes it once it may
// close) and the leaderboard that opens after it, with one row per racer, the line that
// spells out the player's coins, the coin counter they fly into and the continue button.
// Everything starts hidden; the race's PlayerOnFinishEvent opens it.
class LevelCompleteScreenPrefab {
  public:
    static constexpr const char* kRowPrefab = "Leaderboard Row";

    // Registers the row template (Build does it too when it is missing).
    static void Register();
    // Lays the screen out in a full-size child of parent. Adds a canvas to parent when
    // there is none at or above it.
    static LevelCompleteScreen Build(engine::Node& parent);
    static void BuildRow(engine::Node& root);
};

}  // namespace velmora
