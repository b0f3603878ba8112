/*
 * Maps a time to a position within the clip, then lets the sampler fill a pose for it. Without a
 * sampler the pose stays as constructed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop, Sampler sampler,
                             std::shared_ptr<const Rig> rig)
    : name_(std::move(name)),
      length_(length > 0.0f ? length : 1.0f),
      loop_(loop),
      sampler_(std::move(sampler)),
      rig_(std::move(rig)) {}

Pose AnimationClip::Sample(float time) const {
    // Looping wraps and otherwise time is held at the ends. fmod keeps the sign, so with length 2
    // a time of -0.5 stays -0.5 and becomes 1.5 below.
    float t = loop_ ? std::fmod(time, length_) : std::clamp(time, 0.0f, length_);
    if (t < 0.0f)
        t += length_;
    Pose pose;
    if (sampler_)
        sampler_(t, length_, pose);
    return pose;
}

}  // namespace engine
