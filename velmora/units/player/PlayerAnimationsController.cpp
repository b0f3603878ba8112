/*
 * After the base reset, passes 0.0 and 0.7 to SetStartIdleAnimationIndex for the player.
 */
#include "velmora/units/player/PlayerAnimationsController.h"

namespace velmora {

void PlayerAnimationsController::ResetData() {
    UnitAnimationsController::ResetData();
    SetStartIdleAnimationIndex(0.0f, 0.7f);
}

}  // namespace velmora
