#pragma once

namespace engine {

// What a tween animates. The record decides timing and easing; the plugin reads its
// start values once the tween starts and writes the value for a given progress.
class TweenPlugin {
  public:
    virtual ~TweenPlugin() = default;
    // Reads the start value; relative and from as set on the tween.
    virtual void Capture(bool relative, bool from) = 0;
    // Writes the value at eased progress (0 = start, 1 = end of a cycle), cycle being the
    // number of finished cycles for incremental loops (0 otherwise).
    virtual void Apply(int cycle, float eased) = 0;
};

}  // namespace engine
