/*
 * Tests the debug console and frame rate overlays in two ways. The first fixture runs headless: it
 * launches the framework with the overlay factory installed, finds both overlays and checks keys,
 * visibility, frame counting and log capture. The second opens a hidden window, renders the same
 * scene with the overlays off and on, and compares the pixels read back from the screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/debug/DebugConsoleOverlay.h"
#include "corvane/systems/debug/DebugOverlaySystem.h"
#include "corvane/systems/debug/DebugOverlays.h"
#include "corvane/systems/debug/FrameRateOverlay.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowedRun.h"

namespace corvane {
namespace {

class DebugOverlayTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        app->Scenes().SetBuildList({{"Empty", nullptr}, {"Other", nullptr}});
        app->Scenes().LoadSceneImmediate(0);
        // Has to be set before Initialize, which makes the overlays through this factory.
        CorvaneCore::OverlayFactory() = &DebugOverlays::Create;
        CorvaneCore::Initialize();
        // All() hands out base pointers, so the casts sort out which overlay is which.
        for (DebugOverlay* o : DebugOverlay::All()) {
            if (auto* c = dynamic_cast<DebugConsoleOverlay*>(o))
                console = c;
            if (auto* f = dynamic_cast<FrameRateOverlay*>(o))
                fps = f;
        }
        ASSERT_NE(console, nullptr);
        ASSERT_NE(fps, nullptr);
    }
    void Press(engine::KeyCode key) {
        app->GetSystem<engine::InputSystem>()->KeyDown(key);
        // One frame must see the key down, and the next must see it up. Without the second frame,
        // another press of the same key might not count as a new one.
        Frames(1);
        app->GetSystem<engine::InputSystem>()->KeyUp(key);
        Frames(1);
    }
    DebugConsoleOverlay* console = nullptr;
    FrameRateOverlay* fps = nullptr;
};

TEST_F(DebugOverlayTest, LaunchMakesBothHiddenConsoleFirstAndTheyOutliveSceneLoads) {
    ASSERT_EQ(DebugOverlay::All().size(), 2u);
    EXPECT_EQ(DebugOverlay::All()[0], console);
    EXPECT_EQ(console->GetNode().Name(), "Debug Console");
    EXPECT_EQ(fps->GetNode().Name(), "Frame Rate Counter");
    EXPECT_FALSE(console->Visible());
    EXPECT_FALSE(fps->Visible());
    EXPECT_EQ(app->GetSystem<DebugOverlaySystem>(), nullptr) << "headless draws nothing";
    app->Scenes().LoadSceneImmediate(1);
    EXPECT_EQ(DebugOverlay::All().size(), 2u);
}

TEST_F(DebugOverlayTest, F1TogglesTheConsoleAndF2TheFrameRate) {
    Press(engine::KeyCode::F1);
    EXPECT_TRUE(console->Visible());
    EXPECT_FALSE(fps->Visible());
    Press(engine::KeyCode::F2);
    EXPECT_TRUE(fps->Visible());
    Press(engine::KeyCode::F1);
    EXPECT_FALSE(console->Visible());
    EXPECT_TRUE(fps->Visible());
}

TEST_F(DebugOverlayTest, FrameRateCountsRealFrames) {
    Frames(60);  // one second at the fixed step
    EXPECT_NEAR(fps->FramesPerSecond(), 60.0f, 0.5f);
}

TEST_F(DebugOverlayTest, ConsoleCollectsTheAppLog) {
    engine::Log::Warn("overlay test line");
    ASSERT_FALSE(DebugConsole::LogLines().empty());
    EXPECT_EQ(DebugConsole::LogLines().back().text, "overlay test line");
    // The console stores the spdlog level as a plain int.
    EXPECT_EQ(DebugConsole::LogLines().back().level, static_cast<int>(spdlog::level::warn));
}

// Renders real frames (SDL's offscreen driver, no display needed) with and without the
// overlays and checks that they show on screen over the game. They are drawn onto the
// window only, never into the game's screenshots.
class DebugOverlayWindowTest : public ::testing::Test {
  protected:
    // Runs one complete windowed app and returns the pixels of one frame. Static state is reset
    // before and after, because it outlives the local app and would otherwise carry overlays and
    // console entries from one shot into the next.
    std::vector<unsigned char> Shot(bool overlays) {
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.headless = false;
        config.saveDir = dir.Path();
        engine::App app(config);
        app.Scenes().SetBuildList({{"Empty", nullptr}});
        app.Scenes().LoadSceneImmediate(0);
        CorvaneCore::OverlayFactory() = &DebugOverlays::Create;
        CorvaneCore::Initialize();
        // Gives the console an action, a variable and a log line to draw.
        DebugConsole::AddAction("Reset Game (Restart Required)", [] {});
        DebugConsole::AddVariable("Money Amount", 0, [](int) {});
        engine::Log::Info("a line in the console");
        for (DebugOverlay* o : DebugOverlay::All())
            o->SetVisible(overlays);
        std::vector<unsigned char> screen;
        app.frameEnded.Add(engine::ListenerId::Keyed(this, 1), [&] {
            // Takes the first frame at or after 0.05 s and no other: once screen is filled, later
            // frames return here.
            if (!screen.empty() || app.SimulatedSeconds() < 0.05)
                return;
            EXPECT_TRUE(engine::ReadScreen(screen, width, height));
        });
        engine::WindowedRunOptions o;
        o.window.hidden = true;
        o.screenshotPath = (dir.Path() / "shot.png").string();
        // Later than the moment the screen is read, so both fall within the same run.
        o.screenshotAt = {0.1};
        EXPECT_EQ(engine::RunWindowed(app, o), 0);
        CorvaneCore::ResetStaticState();
        return screen;
    }
    testing::TempDir dir;
    int width = 0, height = 0;
};

TEST_F(DebugOverlayWindowTest, OverlaysDrawOverTheGameFrame) {
    // The last argument, 0, keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<unsigned char> plain, shown;
    try {
        plain = Shot(false);
        shown = Shot(true);
    } catch (const engine::PlatformError& e) {
        GTEST_SKIP() << "no GL here: " << e.what();
    }
    ASSERT_FALSE(plain.empty());
    // The loop uses one index for both images, so they must have the same size.
    ASSERT_EQ(plain.size(), shown.size());
    // The console covers the top of the screen.
    std::size_t changed = 0, total = 0;
    for (int y = 20; y < height / 3; ++y)
        for (int x = 20; x < width - 20; ++x, ++total) {
            // Four bytes per pixel, row after row: with a width of 100, x = 20 and y = 20 give
            // (2000 + 20) * 4 = 8080.
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            // The bytes are promoted to int before subtracting, so differences may be negative.
            // Red, green and blue are summed and alpha is left out: 10 + 10 + 10 does not count as
            // changed, 12 + 12 + 12 does.
            if (std::abs(plain[i] - shown[i]) + std::abs(plain[i + 1] - shown[i + 1]) +
                    std::abs(plain[i + 2] - shown[i + 2]) >
                30)
                ++changed;
        }
    EXPECT_GT(changed, total / 2);
    // Set this variable to a file path to keep the picture with the overlays for viewing.
    if (const char* keep = std::getenv("VELMORA_KEEP_SHOTS"))
        engine::WritePng(keep, shown, width, height);
}

}  // namespace
}  // namespace corvane
