/*
 * Scales a bot's steering value by the turning factor and frame time, restricts the yaw and stores
 * it as the rotation target.
 */
#include "velmora/units/enemy/EnemyHorizontalMovement.h"

#include "engine/core/Time.h"

namespace velmora {

void EnemyHorizontalMovement::MoveHorizontal(float direction) {
    const float yaw = RestrictRotationYAngle(maxRotationAngle * direction * rotationForce *
                                             engine::Time::DeltaTime());
    rotationTarget = rotationFromDirection = glm::vec3(0.0f, yaw, 0.0f);
}

}  // namespace velmora
