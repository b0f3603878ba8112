#pragma once

#include <functional>
#include <string>

#include "engine/anim/Pose.h"

namespace engine {

// A clip computed from time rather than keyframes. The sampler gets the time into the
// clip (already wrapped for a looping clip, held at the end for one that is not) and the
// clip length, and writes the figure's offsets into a rest pose.
class AnimationClip {
  public:
    using Sampler = std::function<void(float time, float length, Pose& pose)>;

    AnimationClip(std::string name, float length, bool loop, Sampler sampler);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }

    Pose Sample(float time) const;

  private:
    std::string name_;
    float length_;
    bool loop_;
    Sampler sampler_;
};

}  // namespace engine
