#pragma once

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Time.h"

namespace tween_test {

// A fresh app on the 1/60 s headless step.
class TweenFixture : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }
    // Frames covering `seconds` of unscaled time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::App app;
};

}  // namespace tween_test
