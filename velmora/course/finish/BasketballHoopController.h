#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"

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

// What a finish hoop is built with: its model, its multiplier label, the burst of a
// score and the trigger its ring is.
struct BasketballHoopRefs {
    engine::Required<engine::Node*> modelTransform;
    engine::Required<engine::Node*> winMultiplyTextTransform;
    engine::Required<engine::TextLabel*> winMultiplyText;
    engine::Required<engine::ParticleSystem*> hitBallVfx;
    engine::Required<corvane::TriggerEnterListener*> triggerEnterListener;
};

// A finish hoop: scores any racer's ball that drops into its ring and carries the
// "x" multiplier label of its trampoline.
class BasketballHoopController : public engine::Component, public BasketballHoopRefs {
  public:
    using Refs = BasketballHoopRefs;
    explicit BasketballHoopController(Refs refs) : Refs(std::move(refs)) {}

    // Only for the player's ball: the celebration of the level's end.
    engine::ParticleSystem* scoreConfettiVfx = nullptr;
    engine::ParticleSystem* coinBurstVfx = nullptr;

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
