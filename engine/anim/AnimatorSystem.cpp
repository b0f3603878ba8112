/*
 * Advances the registered animators by the frame's delta time after the routines. The newest
 * system is the current one, and hands back to its predecessor when destroyed.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem* AnimatorSystem::current_ = nullptr;

AnimatorSystem::AnimatorSystem() : previous_(current_) {
    current_ = this;
}

AnimatorSystem::~AnimatorSystem() {
    if (current_ == this)
        current_ = previous_;
}

void AnimatorSystem::AfterRoutines() {
    const float dt = Time::DeltaTime();
    // By index: an animator could be added while another advances.
    for (std::size_t i = 0; i < animators_.size(); ++i)
        animators_[i]->Advance(dt);
}

void AnimatorSystem::Register(Animator* animator) {
    // Listed twice, an animator would advance twice a frame.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimatorSystem::Unregister(Animator* animator) {
    // Does nothing for an animator not listed, so repeated calls are fine.
    std::erase(animators_, animator);
}

}  // namespace engine
