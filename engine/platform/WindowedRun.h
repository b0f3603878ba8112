#pragma once

#include <optional>
#include <string>

#include "engine/platform/Window.h"

namespace engine {

class App;
struct LaunchOptions;

struct WindowedRunOptions {
    WindowOptions window;
    std::string screenshotPath;  // set: fixed-step frames, write the PNG at screenshotAt, stop
    double screenshotAt = 0.0;
    std::optional<double> maxSeconds;  // of app time
    bool testSceneWhenEmpty = true;    // nothing to show after the first frame: the test scene

    static WindowedRunOptions From(const LaunchOptions& launch);
};

// Opens the window, gives the app a GL renderer and runs frames until the window is
// closed, the app quits, the time is up or the screenshot is written. The app must have
// been made with headless = false. Throws PlatformError (no display, GL too old) and
// returns the exit status otherwise.
int RunWindowed(App& app, const WindowedRunOptions& options);

}  // namespace engine
