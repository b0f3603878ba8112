#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "velmora/feedback/FallCause.h"
#include "velmora/feedback/ObstacleHitFlash.h"
#include "velmora/feedback/RoofFootprint.h"
#include "velmora/units/base/UnitMoment.h"

namespace velmora {

class UnitController;

// Watches one racer for what it ran into and where it left its roof, and when the racer
// is knocked out shows why: the edge it went off lights up, what it hit flashes with its
// name over it, and for the player's racer the banner names the cause. Bots show theirs
// only on screen. It reads the racer and the course and changes neither.
class UnitFallCauseTracker : public engine::Component {
  public:
    // Configured.
    bool isPlayer = false;

    // An obstacle hit this long before a knock-out (or before the racer left its roof, for
    // a fall) is taken as its cause.
    static constexpr float kRecentSeconds = 1.5f;

    // The cause of a knock-out from what is known about it.
    struct Facts {
        bool hitObstacleRecently = false;
        HitKind obstacle = HitKind::Wall;  // when hitObstacleRecently
        bool leftRoof = false;
        RoofEdge edge = RoofEdge::Front;  // when leftRoof
        bool fell = false;                // below the death height, rather than crashed
    };
    static FallCause CauseOf(const Facts& facts);

    FallCause LastCause() const { return lastCause; }
    int KnockOuts() const { return knockOuts; }
    bool HasLeftRoof() const { return exitValid; }
    const RoofExit& LastExit() const { return exit; }
    int RoofIndex() const { return roofIndex; }

    void Awake() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void OnMoment(UnitMoment moment);
    void OnRespawn();
    void KnockedOut();
    void Track();
    void ObstacleHit(ObstacleHitFlash& flash, const glm::vec3& at);
    void ShowHit(ObstacleHitFlash& flash, const glm::vec3& at);
    bool Shows(const glm::vec3& at) const;

    UnitController* unitController = nullptr;
    int roofIndex = -1;
    glm::vec3 lastOnRoof{0.0f};
    bool exitValid = false;
    RoofExit exit;
    double exitTime = 0.0;
    engine::Ref<ObstacleHitFlash> lastObstacle;
    double lastObstacleTime = -1e9;
    engine::Ref<ObstacleHitFlash> enteredObstacle;  // a hit trigger entered this step
    bool crashPending = false;
    int obstacleLayer = -1;
    FallCause lastCause = FallCause::None;
    int knockOuts = 0;
};

}  // namespace velmora
