#pragma once

namespace engine {

// A service that takes part in the app frame (input, physics, tweens, audio, rendering).
// Hooks run in the order the systems were added.
class AppSystem {
  public:
    virtual ~AppSystem() = default;
    virtual void BeginFrame() {}             // step 1: sample input
    virtual void FixedStep(float /*dt*/) {}  // step 2, after components' FixedUpdate
    virtual void AfterRoutines() {}          // step 6: tweens and delayed calls
    virtual void EndFrame() {}               // after deferred destroys and scene loads
    virtual void Render() {}                 // step 9; never called headless
};

}  // namespace engine
