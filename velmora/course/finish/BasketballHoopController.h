#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Node;
class ParticleSystem;
class TextLabel;
}  // namespace engine
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

class BasketballHoopAnimations;

// A finish hoop: scores any racer's ball that drops into its ring and carries the
// "x" multiplier label of its trampoline.
class BasketballHoopController : public engine::Component {
  public:
    engine::Node* modelTransform = nullptr;
    engine::Node* winMultiplyTextTransform = nullptr;
    engine::TextLabel* winMultiplyText = nullptr;
    engine::ParticleSystem* hitBallVfx = nullptr;
    // Only for the player's ball: the celebration of the level's end.
    engine::ParticleSystem* scoreConfettiVfx = nullptr;
    engine::ParticleSystem* coinBurstVfx = nullptr;
    corvane::TriggerEnterListener* triggerEnterListener = nullptr;

    engine::Node* WinMultiplyTextTransform() const { return winMultiplyTextTransform; }
    void SetWinMultiplier(int value);
    void ActivateWinMultiplier();

    void Awake() override;

  private:
    void OnBallEnter(engine::Collider& other);
    // Whether the player, who has just scored, did so in a winning place.
    static bool PlayerScoredAWin();

    BasketballHoopAnimations* basketballHoopAnimations = nullptr;
};

}  // namespace velmora
