/*
 * Reads the touch each frame while input is enabled, engaging the drive once per touch, steering
 * by the joystick's x and releasing the drive on lifting. onTouchDone records whether the drive is
 * engaged, so start and stop calls alternate.
 */
#include "velmora/units/player/PlayerInputController.h"

#include "corvane/systems/input/InputManager.h"
#include "engine/core/Node.h"
#include "velmora/interfaces/IUnitForwardMovement.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitHorizontalMovement.h"

namespace velmora {

void PlayerInputController::Awake() {
    unitForwardMovement = GetNode().GetComponent<IUnitForwardMovement>();
    unitController = GetNode().GetComponent<UnitController>();
    unitHorizontalMovement = GetNode().GetComponent<UnitHorizontalMovement>();
    onTouchDone = false;
    canUpdateInput = false;
}

void PlayerInputController::Update() {
    ReadInput();
}

void PlayerInputController::ReadInput() {
    if (!canUpdateInput)
        return;
    if (corvane::InputManager::IsTouching()) {
        // A finger put down in mid-jump steers at once, but the drive waits for the first frame
        // after the jump.
        if (!onTouchDone && !unitController->IsJumping()) {
            onTouchDone = true;
            unitForwardMovement->StartMoveForward();
        }
        touchXPosition = corvane::InputManager::GetJoystickInput().x;
        targetRotation = touchXPosition;
        // Lifting the finger makes no further call here, so the last steering value stays in
        // force.
        unitHorizontalMovement->MoveHorizontal(touchXPosition);
    } else if (onTouchDone && !unitController->IsJumping()) {
        onTouchDone = false;
        unitForwardMovement->StopMoveForward();
    }
}

}  // namespace velmora
