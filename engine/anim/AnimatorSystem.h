#pragma once

#include <vector>

#include "engine/app/AppSystem.h"

namespace engine {

class Animator;

// Advances every enabled animator once a frame, after the routines.
class AnimatorSystem : public AppSystem {
  public:
    AnimatorSystem();
    ~AnimatorSystem() override;
    static AnimatorSystem* Current() { return current_; }

    void AfterRoutines() override;
    void Register(Animator* animator);
    void Unregister(Animator* animator);
    std::size_t Count() const { return animators_.size(); }

  private:
    std::vector<Animator*> animators_;
    AnimatorSystem* previous_ = nullptr;
    static AnimatorSystem* current_;
};

}  // namespace engine
