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
    middleValue = (360.0f - 2.0f * maxRotationAngle) * 0.5f;
    maxClampAngle = 360.0f - maxRotationAngle;
}

void UnitHorizontalMovement::ResetData() {
    rotationTarget = glm::vec3(0.0f);
}

float UnitHorizontalMovement::RestrictRotationYAngle(float angle) const {
    // A non-finite angle would never leave the folding loops.
    if (!std::isfinite(angle))
        return 0.0f;
    while (angle < 0.0f)
        angle += 360.0f;
    while (angle > 360.0f)
        angle -= 360.0f;
    if (maxRotationAngle < angle && angle < middleValue)
        return maxRotationAngle;
    if (angle > middleValue)
        return angle < maxClampAngle ? maxClampAngle : angle;
    return angle;
}

void UnitHorizontalMovement::LookOnFinishJump(glm::vec3 jumpDirection) {
    canRestrictRotation_ = false;
    float yaw = glm::degrees(std::atan2(jumpDirection.x, jumpDirection.z));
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
