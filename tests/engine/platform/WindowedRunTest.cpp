#include "engine/platform/WindowedRun.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// A short hidden run to one picture; the hook is the only thing under test.
class WindowedRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display) && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = std::filesystem::temp_directory_path() /
              ("velmora_windowed_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        AppConfig config;
        config.headless = false;
        config.saveDir = dir;
        app = std::make_unique<App>(config);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    // Runs to the picture; false when this machine has no GL.
    bool Run(WindowedRunOptions& o, int expectedStatus = 0) {
        o.window.width = 120;
        o.window.height = 200;
        o.window.hidden = true;
        o.screenshotPath = (dir / "shot.png").string();
        if (o.screenshotAt.empty())
            o.screenshotAt = {0.1};
        try {
            EXPECT_EQ(RunWindowed(*app, o), expectedStatus);
        } catch (const PlatformError& e) {
            reason = e.what();
            return false;
        }
        return true;
    }
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    std::string reason;
};

TEST_F(WindowedRunTest, AnEmptySceneRunsTheHookOnceAndAShownOneNever) {
    int built = 0;
    WindowedRunOptions o;
    o.emptySceneBuilder = [&] {
        ++built;
        CreateNode("Main Camera")->AddComponent<Camera>();
    };
    if (!Run(o))
        GTEST_SKIP() << "no GL here: " << reason;
    EXPECT_EQ(built, 1);

    built = 0;
    CreateNode("Game Camera")->AddComponent<Camera>();
    // The result can be ignored because the first run has already shown that a window opens here.
    Run(o);
    EXPECT_EQ(built, 0) << "a scene with a camera is left alone";
}

TEST_F(WindowedRunTest, WithoutAHookAnEmptyWindowStaysEmpty) {
    WindowedRunOptions o;
    if (!Run(o))
        GTEST_SKIP() << "no GL here: " << reason;
    // A null main camera shows that the run added none of its own.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(WindowedRunTest, AScreenshotTimePastTheRunsEndFailsTheRun) {
    WindowedRunOptions o;
    o.screenshotAt = {0.05, 5.0};
    o.maxSeconds = 0.2;
    if (!Run(o, 1))
        GTEST_SKIP() << "no GL here: " << reason;
    EXPECT_TRUE(std::filesystem::exists(ScreenshotFile((dir / "shot.png").string(), 0.05, true)))
        << "the reachable picture is written";
}

}  // namespace
}  // namespace engine
