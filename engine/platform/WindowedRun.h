#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace engine {

class App;

struct WindowedRunOptions {
    WindowOptions window;
    // Set: fixed-step frames, a PNG at each of screenshotAt (named by ScreenshotFile), then
    // stop after the last.
    std::string screenshotPath;
    std::vector<double> screenshotAt;
    // With screenshots: draw only the frames just before each picture (callers that read
    // pixels of other frames leave it off).
    bool drawOnlyShotFrames = false;
    // Every frame advances the app by its fixed step, whatever time it took.
    bool fixedStep = false;
    std::optional<double> maxSeconds;  // of app time
    // Run once when nothing is on screen after the first frame (no camera, no canvas), so a
    // window never stays blank; unset, the window shows the empty scene.
    std::function<void()> emptySceneBuilder;
    // A replay: called before each frame with the frame's index; sets its step and feeds its
    // input (the window's own input is then ignored), or returns false to end the run.
    std::function<bool(std::int64_t frame, float& step)> frameSource;
};

class GlRenderer;
class InputSystem;
class RenderSystem;

// A run in a window, one frame at a time, for platforms whose frames are driven from
// outside (a browser page). Opening gives the app a GL renderer; the app must have been
// made with headless = false. Throws PlatformError (no display, GL too old).
class WindowedRun {
  public:
    WindowedRun(App& app, WindowedRunOptions options);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // One frame; false once the window is closed, the app quits, the time is up or the
    // last screenshot is written.
    bool Frame();
    // Tells the app it quits and lets go of the window; the exit status.
    int Finish();

  private:
    using Clock = std::chrono::steady_clock;
    App& app_;
    WindowedRunOptions o_;
    InputSystem* input_ = nullptr;
    RenderSystem* render_ = nullptr;
    GlRenderer* gl_ = nullptr;
    std::unique_ptr<Window> window_;
    bool screenshot_ = false;
    std::size_t nextShot_ = 0;
    int status_ = 0;
    bool checkedEmpty_ = false;
    bool presented_ = false;
    bool finished_ = false;
    Clock::time_point last_;
};

// Opens the window and runs frames until the window is closed, the app quits, the time is
// up or the screenshot is written. Throws PlatformError (no display, GL too old) and
// returns the exit status otherwise.
int RunWindowed(App& app, const WindowedRunOptions& options);

}  // namespace engine
