#pragma once

#include <cstdint>

namespace engine {

// The frame clock. The app advances it; everything else reads it.
class Time {
  public:
    static float DeltaTime();  // scaled; the fixed step while fixed updates run
    static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
    static float FixedDeltaTime() { return state_.fixedDeltaTime; }
    static double TimeSinceStart() { return state_.time; }  // game time (scaled)
    static double UnscaledTime() { return state_.unscaledTime; }
    static float TimeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount() { return state_.frameCount; }
    static bool InFixedStep() { return state_.inFixedStep; }

    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.3333333f;

    // App-side controls.
    static void Reset();
    static void BeginFrame(float realDeltaTime);
    static void SetInFixedStep(bool inFixed) { state_.inFixedStep = inFixed; }

  private:
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = kDefaultFixedDeltaTime;
        double time = 0.0;
        double unscaledTime = 0.0;
        float timeScale = 1.0f;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State state_;
};

}  // namespace engine
