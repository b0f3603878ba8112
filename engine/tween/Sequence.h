#pragma once

#include <functional>

#include "engine/core/InlineFunction.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// A timeline of tweens, intervals and callbacks that plays as one tween. Items are laid
// out when they are added: Append places an item at the current end, Join at the start
// of the item added before, Insert at an absolute time. The sequence lasts until its
// last item ends. The tweens given to it stop being updated on their own; their delays
// count inside the sequence, and an endless loop count inside a sequence reads as one.
// Callbacks fire in time order; items at the same time in the order they were added.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;

    Sequence& Append(TweenHandle tween);
    Sequence& Join(TweenHandle tween);
    Sequence& Insert(float atTime, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(InlineFunction<void()> callback);
    Sequence& JoinCallback(InlineFunction<void()> callback);
    Sequence& InsertCallback(float atTime, InlineFunction<void()> callback);

    // The sequence's length so far (without its own delay and loops).
    float Length() const;

  private:
    friend class Tween;
    explicit Sequence(TweenHandle h) : TweenHandle(h) {}
};

}  // namespace engine
