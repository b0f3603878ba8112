#pragma once

#include "corvane/systems/debug/DebugOverlay.h"

namespace corvane {

// Frames per second over the last half second of real time, shown in a corner (F2).
class FrameRateOverlay : public DebugOverlay {
  public:
    FrameRateOverlay() : DebugOverlay(engine::KeyCode::F2) {}

    static constexpr float kSampleSeconds = 0.5f;
    float FramesPerSecond() const { return fps_; }

    void Update() override;
    void Draw() override;

  private:
    int frames_ = 0;
    float elapsed_ = 0.0f;
    float fps_ = 0.0f;
};

}  // namespace corvane
