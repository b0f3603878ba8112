#pragma once

#include "engine/core/Node.h"
#include "velmora/events/CameraFollowStates.h"

namespace velmora {

// Switches the follow camera's target and following.
struct CameraFollowStateEvent {
    CameraFollowStates FollowState = CameraFollowStates::None;
    engine::Node* FollowTarget = nullptr;  // absent for StopFollow
};

}  // namespace velmora
