/*
 * Counts frames against unscaled time and shows the average of the last full sample, so slowing
 * the game down doesn't distort it. Counting goes on while the overlay is hidden.
 */
#include "corvane/systems/debug/FrameRateOverlay.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/debug/DebugGui.h"

namespace corvane {

void FrameRateOverlay::Update() {
    // The base class handles the toggle key; without this call F2 would do nothing.
    DebugOverlay::Update();
    ++frames_;
    elapsed_ += engine::Time::UnscaledDeltaTime();
    if (elapsed_ >= kSampleSeconds) {
        // 30 frames in 0.5 seconds give 60.
        fps_ = static_cast<float>(frames_) / elapsed_;
        frames_ = 0;
        elapsed_ = 0.0f;
    }
}

void FrameRateOverlay::Draw() {
    // Bottom left, clear of the console's title bar and close button.
    namespace gui = engine::debuggui;
    const glm::vec2 pos = gui::WorkPos(), size = gui::WorkSize();
    gui::SetNextWindowPos({pos.x + 10.0f, pos.y + size.y - 10.0f}, gui::Cond::Always, {0.0f, 1.0f});
    gui::SetNextWindowBgAlpha(0.6f);
    const unsigned flags = gui::kNoDecoration | gui::kAlwaysAutoResize | gui::kNoSavedSettings |
                           gui::kNoFocusOnAppearing | gui::kNoNav | gui::kNoInputs;
    if (gui::Begin("Frame Rate", nullptr, flags)) {
        // Zero until the first sample is complete, which also keeps the division below from
        // dividing by zero.
        if (fps_ > 0.0f) {
            gui::Text(fmt::format("{:.0f} FPS", fps_));
            gui::Text(fmt::format("{:.1f} ms", 1000.0 / static_cast<double>(fps_)));
        } else {
            gui::Text("measuring...");
        }
    }
    gui::End();
}

}  // namespace corvane
