#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Text;
}  // namespace engine

namespace velmora {

// What the payout line is built with: its numbers and the place's caption.
struct PayoutBreakdownRefs {
    engine::Required<engine::Text*> pointsText;
    engine::Required<engine::Text*> bonusText;
    engine::Required<engine::Text*> placeText;
    engine::Required<engine::Text*> placeCaptionText;
    engine::Required<engine::Text*> coinsText;
};

// The line under the leaderboard that spells out how the player's coins were made:
// points × hoop multiplier × place factor = coins, each number with its caption.
class PayoutBreakdownPanel : public engine::Component, public PayoutBreakdownRefs {
  public:
    using Refs = PayoutBreakdownRefs;
    explicit PayoutBreakdownPanel(Refs refs) : Refs(std::move(refs)) {}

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
