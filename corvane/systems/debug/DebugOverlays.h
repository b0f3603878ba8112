#pragma once

namespace corvane {

class DebugConsoleOverlay;
class FrameRateOverlay;

// The two debugging overlays as templates ("Debugging System/Debug Console" and
// "Debugging System/Frame Rate Counter"), and their creation at launch.
class DebugOverlays {
  public:
    static constexpr const char* ConsoleTemplate = "Debugging System/Debug Console";
    static constexpr const char* FrameRateTemplate = "Debugging System/Frame Rate Counter";

    // Registers the templates, instantiates each once (console first) so they outlive
    // scene loads, starts copying the log into the console and, in a windowed app, adds
    // the system that draws them.
    static void Create();
};

}  // namespace corvane
