#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Text;
}  // namespace engine

namespace velmora {

// The line under the leaderboard that spells out how the player's coins were made:
// points × hoop multiplier × place factor = coins, each number with its caption.
class PayoutBreakdownPanel : public engine::Component {
  public:
    // Configured.
    engine::Text* pointsText = nullptr;
    engine::Text* bonusText = nullptr;
    engine::Text* placeText = nullptr;
    engine::Text* placeCaptionText = nullptr;
    engine::Text* coinsText = nullptr;

    // Fills the line in at once and pops it in after delay seconds. A racer that made no
    // finish jump counts its hoop as x1, as the payout does.
    void Show(float points, int bonusType, int place, float coins, float delay);

    // "4 × x3 × x4 = 48": the line as one string, for logs and tests.
    std::string Equation() const;

    void Awake() override;

  private:
    engine::TweenHandle scaleTween;
};

}  // namespace velmora
