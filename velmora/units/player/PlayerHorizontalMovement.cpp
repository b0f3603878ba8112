/*
 * Restricts maxRotationAngle times the steering value: with an angle of 30, a value of 0.5 asks
 * for 15.
 */
#include "velmora/units/player/PlayerHorizontalMovement.h"

namespace velmora {

void PlayerHorizontalMovement::MoveHorizontal(float direction) {
    const float yaw = RestrictRotationYAngle(maxRotationAngle * direction);
    rotationTarget = rotationFromDirection = glm::vec3(0.0f, yaw, 0.0f);
}

}  // namespace velmora
