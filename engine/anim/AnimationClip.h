#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Pose.h"
#include "engine/anim/Rig.h"

namespace engine {

// A clip computed from time rather than keyframes. The sampler gets the time into the
// clip (already wrapped for a looping clip, held at the end for one that is not) and the
// clip length, and writes the figure's offsets into a rest pose, indexed by the parts of
// the clip's rig. A clip without a rig poses nothing.
class AnimationClip {
  public:
    using Sampler = std::function<void(float time, float length, Pose& pose)>;

    AnimationClip(std::string name, float length, bool loop, Sampler sampler,
                  std::shared_ptr<const Rig> rig = nullptr);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    const Rig* PartRig() const { return rig_.get(); }

    Pose Sample(float time) const;

  private:
    std::string name_;
    float length_;
    bool loop_;
    Sampler sampler_;
    std::shared_ptr<const Rig> rig_;
};

}  // namespace engine
