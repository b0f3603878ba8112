#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;

// A light handle to a running tween, sequence or delayed call. Copies refer to the same
// tween; once the tween is killed or has completed, every call on it does nothing and
// IsActive() reads false. A default-constructed handle refers to nothing.
//
// Settings are meant to be chained straight after creation, before the first tween
// update (the app frame's tween step). Start values are read when the tween starts,
// i.e. at its first update after its delay, not when it is created.
class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsActive() const;
    bool IsPlaying() const;   // active and not paused
    bool IsStarted() const;   // its delay is over and start values are captured
    bool IsComplete() const;  // reached its end (it is killed right after, so mostly false)
    float Duration() const;   // one cycle, without the delay
    float Elapsed() const;    // time since the delay ended, over all cycles
    int CompletedLoops() const;

    // Stops the tween. With complete, a finite tween first jumps to its end state and
    // fires its completion (an endless one just stops).
    void Kill(bool complete = false);
    // Jumps to the end state, fires the completion once, and kills the tween. An endless
    // tween just stops.
    void Complete();
    void Pause();
    void Play();

    // Easing. Without a parameter each curve uses its default (see EaseParams).
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(Ease ease, float overshootOrAmplitude);
    TweenHandle& SetEase(Ease ease, float amplitude, float period);
    // Seconds before the tween starts (once, not per loop). Game-time delays stop
    // while the time scale is 0.
    TweenHandle& SetDelay(float seconds);
    // Total number of cycles; -1 is endless. 0 reads as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset added to the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Plays from the given end value to the value found at start.
    TweenHandle& From();
    // Real time ignores the time scale; game time (the default) stops while it is 0.
    TweenHandle& SetUpdate(bool realTime);
    // Binds the tween to an object: once the object is destroyed the tween is killed
    // without completing and its setter is never called again. Node shortcuts bind to
    // their node by themselves.
    TweenHandle& SetTarget(const Object* target);

    TweenHandle& OnStart(InlineFunction<void()> callback);
    TweenHandle& OnUpdate(InlineFunction<void()> callback);
    TweenHandle& OnStepComplete(InlineFunction<void()> callback);  // each finished cycle
    TweenHandle& OnComplete(InlineFunction<void()> callback);
    TweenHandle& OnKill(InlineFunction<void()> callback);  // whenever it stops, completed or not

    std::uint32_t Index() const { return index_; }
    std::uint32_t Generation() const { return generation_; }
    bool operator==(const TweenHandle& other) const = default;

  protected:
    friend class TweenSystem;
    TweenHandle(std::uint32_t index, std::uint32_t generation)
        : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a live tween
};

}  // namespace engine
