/*
 * After the base reset, passes 0.6 and 1.0 to SetStartIdleAnimationIndex for bots.
 */
#include "velmora/units/enemy/EnemyAnimationsController.h"

namespace velmora {

void EnemyAnimationsController::ResetData() {
    UnitAnimationsController::ResetData();
    SetStartIdleAnimationIndex(0.6f, 1.0f);
}

}  // namespace velmora
