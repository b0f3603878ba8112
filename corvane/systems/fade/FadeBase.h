#pragma once

#include <functional>

#include "corvane/systems/fade/FadeType.h"
#include "engine/core/Component.h"

namespace corvane {

// One-shot signal at the end of a template's animation: true when it ran to its end,
// false when the template was destroyed before.
using FadeCompletion = std::function<void(bool)>;

// A fade template's animation. A subclass sets its start state, animates, and calls
// Finish when the animation is over; Finish signals the completion and tells the fade
// manager (FadeInDone / FadeOutDone).
class FadeBase : public engine::Component {
  public:
    virtual void StartFadeIn(FadeCompletion completion) = 0;
    virtual void StartFadeOut(FadeCompletion completion) = 0;

    void FadeInDone();
    void FadeOutDone();

    bool IsRunning() const { return running; }

    // Stops the animation where it is, without telling the fade manager; the completion
    // is signalled with false.
    void Abandon();
    FadeType RunningType() const { return runningType; }

    // A template destroyed mid-fade would never report; the manager is told, so that it
    // can take fades again.
    void OnDestroy() override;

  protected:
    // Subclasses call Begin at the start of StartFadeIn/StartFadeOut and Finish at the end
    // of the animation.
    void Begin(FadeType type, FadeCompletion completion);
    void Finish();
    // Kills the subclass's tweens; called before a restart and on destroy.
    virtual void KillTweens() {}

  private:
    FadeCompletion completion;
    FadeType runningType = FadeType::FadeIn;
    bool running = false;
};

}  // namespace corvane
