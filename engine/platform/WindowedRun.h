#pragma once

#include <cstdint>
#include <functional>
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
    std::optional<double> maxSeconds;  // of app time
    // Run once when nothing is on screen after the first frame (no camera, no canvas), so a
    // window never stays blank; unset, the window shows the empty scene.
    std::function<void()> emptySceneBuilder;
    // A replay: called before each frame with the frame's index; sets its step and feeds its
    // input (the window's own input is then ignored), or returns false to end the run.
    std::function<bool(std::int64_t frame, float& step)> frameSource;
};

// Opens the window, gives the app a GL renderer and runs frames until the window is
// closed, the app quits, the time is up or the screenshot is written. The app must have
// been made with headless = false. Throws PlatformError (no display, GL too old) and
// returns the exit status otherwise.
int RunWindowed(App& app, const WindowedRunOptions& options);

}  // namespace engine
