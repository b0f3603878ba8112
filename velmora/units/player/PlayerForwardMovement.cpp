/*
 * Runs the shared speed calculation first, then passes its fresh result to the camera's callback
 * when anything listens.
 */
#include "velmora/units/player/PlayerForwardMovement.h"

#include "velmora/camera/CameraFollowController.h"

namespace velmora {

void PlayerForwardMovement::CalculateForwardVelocitySpeed() {
    UnitForwardMovement::CalculateForwardVelocitySpeed();
    auto& callback = CameraFollowController::OnPlayerSpeedUpdate();
    if (callback.Count() > 0)
        callback.Invoke(forwardVelocitySpeed);
}

}  // namespace velmora
