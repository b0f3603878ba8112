#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The racer's procedural clips, posing the parts named in RacerParts.h:
// "Idle", "Idle Alt", "Stand", "Prepare", "Run", "Jump A", "Jump B", "In Air",
// "Land A", "Land B", "Hit Wall", "Finish Jump", "Finish Idle", "Shop Pose",
// "Skin Changed", "Respawn".
class RacerClips {
  public:
    static std::vector<AnimationClip> Make();
};

}  // namespace engine
