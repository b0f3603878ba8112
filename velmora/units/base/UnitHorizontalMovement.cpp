/*
 * Keeps the racer's target heading and applies it to the rigid body from a routine that runs every
 * frame while canRestrictRotation_ is set. Angles are handled in the 0 to 360 range, so the
 * allowed cone lies at both ends of it. A finish jump leaves this scheme and turns the body once
 * towards its launch.
 */
#include "velmora/units/base/UnitHorizontalMovement.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

void UnitHorizontalMovement::Awake() {
    InitData();
}

void UnitHorizontalMovement::InitData() {
    rigidbody = GetNode().GetComponent<engine::Rigidbody>();
    unitController = GetNode().GetComponent<UnitController>();
    SetMaxRotationAngle(maxRotationAngle);
    ResetData();
    StartRoutine(UpdateRotation());
}

void UnitHorizontalMovement::SetMaxRotationAngle(float angle) {
    maxRotationAngle = angle;
    // For 30 degrees this gives a middle of 150 and an upper limit of 330, so 50 is pulled to 30,
    // 200 to 330, and 340 is kept.
    middleValue = (360.0f - 2.0f * maxRotationAngle) * 0.5f;
    maxClampAngle = 360.0f - maxRotationAngle;
}

void UnitHorizontalMovement::ResetData() {
    rotationTarget = glm::vec3(0.0f);
}

float UnitHorizontalMovement::RestrictRotationYAngle(float angle) const {
    // NaN fails every comparison below and would otherwise be returned as a heading.
    if (!std::isfinite(angle))
        return 0.0f;
    // Folded in one step: for a huge angle, adding or subtracting 360 no longer changes
    // the float. Positive whole turns stay at 360, as the folding always gave them.
    const float folded = std::fmod(angle, 360.0f);
    // fmod keeps the sign, so -380 folds to -20 and becomes 340.
    if (folded < 0.0f)
        angle = folded + 360.0f;
    else if (folded == 0.0f)
        angle = angle > 0.0f ? 360.0f : 0.0f;
    else
        angle = folded;
    if (maxRotationAngle < angle && angle < middleValue)
        return maxRotationAngle;
    if (angle > middleValue)
        return angle < maxClampAngle ? maxClampAngle : angle;
    return angle;
}

void UnitHorizontalMovement::LookOnFinishJump(glm::vec3 jumpDirection) {
    // Cleared so the routine stops applying its target; the launch yaw may lie outside the cone.
    canRestrictRotation_ = false;
    float yaw = glm::degrees(std::atan2(jumpDirection.x, jumpDirection.z));
    // A launch towards -x gives -90, stored as 270.
    if (yaw < 0.0f)
        yaw += 360.0f;
    rotationTarget = glm::vec3(0.0f, yaw, 0.0f);
    rigidbody->MoveRotation(engine::EulerToQuat(rotationTarget));
}

engine::Routine UnitHorizontalMovement::UpdateRotation() {
    while (true) {
        if (canRestrictRotation_)
            rigidbody->MoveRotation(engine::EulerToQuat(rotationTarget));
        co_await engine::NextFrame();
    }
}

}  // namespace velmora
