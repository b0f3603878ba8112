#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace velmora {

// The racer's procedural clips, posing the parts named in RacerParts.h:
// "Idle", "Idle Alt", "Stand", "Prepare", "Run", "Jump A", "Jump B", "In Air",
// "Land A", "Land B", "Hit Wall", "Finish Jump", "Finish Idle", "Shop Pose",
// "Skin Changed", "Respawn".
class RacerClips {
  public:
    static std::vector<engine::AnimationClip> Make();
    // The racer's parts as the animator addresses them.
    static const std::shared_ptr<const engine::Rig>& PartRig();
    // Makes the clips known to controllers; call before loading one that names them.
    // Calling again changes nothing.
    static void Register();
};

}  // namespace velmora
