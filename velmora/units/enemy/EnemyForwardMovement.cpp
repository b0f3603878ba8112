#include "velmora/units/enemy/EnemyForwardMovement.h"

#include "engine/core/Random.h"

namespace velmora {

void EnemyForwardMovement::InitData() {
    moveForce = engine::Random::Range(0.7f * moveForce, 1.1f * moveForce);
    UnitForwardMovement::InitData();
}

}  // namespace velmora
