#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The clips controllers can name. The engine ships none: the game registers its clips at
// launch, before it loads any controller that names them.
class AnimationClips {
  public:
    static const AnimationClip* Find(const std::string& name);
    // Adds a clip; false (and nothing changes) when the name is taken, since animators
    // hold on to the clips they found.
    static bool Register(AnimationClip clip);
    static std::vector<std::string> Names();
};

}  // namespace engine
