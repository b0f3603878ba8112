#include "velmora/units/player/PlayerForwardMovement.h"

#if __has_include("velmora/camera/CameraFollowController.h")
#include "velmora/camera/CameraFollowController.h"
#define VELMORA_HAS_CAMERA 1
#endif

namespace velmora {

void PlayerForwardMovement::CalculateForwardVelocitySpeed() {
    UnitForwardMovement::CalculateForwardVelocitySpeed();
#ifdef VELMORA_HAS_CAMERA
    auto& callback = CameraFollowController::OnPlayerSpeedUpdate();
    if (callback.Count() > 0)
        callback.Invoke(forwardVelocitySpeed);
#endif
}

}  // namespace velmora
