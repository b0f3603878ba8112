/*
 * Draws a bot's move force once and remembers where in the range it fell, so a later range needs
 * no new draw. InitData must run before SetSpeedRange, or the configured force is still 0.
 */
#include "velmora/units/enemy/EnemyForwardMovement.h"

#include "engine/core/Random.h"

namespace velmora {

void EnemyForwardMovement::InitData() {
    configuredMoveForce = moveForce;
    moveForce = engine::Random::Range(0.7f * moveForce, 1.1f * moveForce);
    drawnShare = configuredMoveForce != 0.0f
                     ? (moveForce / configuredMoveForce - 0.7f) / (1.1f - 0.7f)
                     : 0.0f;
    UnitForwardMovement::InitData();
}

void EnemyForwardMovement::SetSpeedRange(float minShare, float maxShare) {
    // A configured 10 drawn as 9 has a share of 0.5, so a range of 1.0 to 1.2 gives 11.
    moveForce = configuredMoveForce * (minShare + drawnShare * (maxShare - minShare));
}

}  // namespace velmora
