/*
 * Drives the debug overlay in a real GL window and counts how often a registered panel's callback
 * runs: not while hidden, once per Draw while shown, and no more after removal. The overlay is
 * static state, so the test resets it before and after.
 */
#include "engine/platform/DebugOverlay.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/GlTestContext.h"

namespace engine {
namespace {

TEST(DebugOverlayTest, PanelsDrawOnlyWhileShown) {
    std::string reason;
    auto window = testing::OpenGlOrSkipReason(320, 240, reason);
    if (!window)
        GTEST_SKIP() << "no GL context: " << reason;
    DebugOverlay::Reset();
    DebugOverlay::Start(window->Handle(), window->Context());
    int draws = 0;
    // The callback refers to a local variable, so the panel must be gone before this function
    // returns.
    DebugOverlay::AddPanel("Console", [&] { ++draws; });
    EXPECT_TRUE(DebugOverlay::HasPanel("Console"));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DebugOverlay::Draw(1.0f / 60.0f);
    EXPECT_EQ(draws, 0);  // hidden by default

    DebugOverlay::SetVisible(true);
    for (int i = 0; i < 3; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        DebugOverlay::Draw(1.0f / 60.0f);
    }
    EXPECT_EQ(draws, 3);
    // The frame-rate box sits in the top-left corner.
    unsigned char px[4] = {0, 0, 0, 0};
    // GL counts rows from the bottom, so this reads the pixel 12 in from the left and 12 below the
    // top.
    glReadPixels(12, 240 - 12, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_GT(px[0] + px[1] + px[2], 0);

    DebugOverlay::RemovePanel("Console");
    DebugOverlay::Draw(1.0f / 60.0f);
    EXPECT_EQ(draws, 3);
    DebugOverlay::Stop();
    DebugOverlay::Reset();
}

}  // namespace
}  // namespace engine
