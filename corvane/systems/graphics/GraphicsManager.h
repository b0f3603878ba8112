#pragma once

#include <optional>
#include <string>
#include <vector>

#include "corvane/systems/graphics/GraphicsQualitySettings.h"

namespace corvane {

// Frame rate, quality and screen set-up at launch. What it decides is kept here for the
// window and renderer to follow (they read it when they open), and applied at once to
// what is already open (screen saver, swap interval).
class GraphicsManager {
  public:
    enum class Platform { Desktop, Android };

    static void Initialize();
    // The launch steps for a given platform and device memory; Initialize passes this
    // machine's.
    static void InitializeFor(Platform platform, int systemMemoryMegabytes, int screenWidth,
                              int screenHeight);
    static void Reset();

    // The quality entry for a device: walking the table from the last entry to the first,
    // the first whose threshold lies below the device memory; none when all lie above.
    static std::optional<GraphicsQualitySettings> PickQualitySettings(
        const std::vector<GraphicsQualitySettings>& table, int systemMemoryMegabytes);
    static std::vector<GraphicsQualitySettings> LoadQualitySettings();
    static int SystemMemoryMegabytes();

    static bool ScreenNeverSleeps() { return S().screenNeverSleeps; }
    static int TargetFrameRate() { return S().targetFrameRate; }  // -1: the engine's default
    static int QualityLevel() { return S().qualityLevel; }        // -1: the engine's default
    static int VSyncCount() { return S().vSyncCount; }
    // The screen resolution to use, when one was picked.
    static std::optional<std::pair<int, int>> Resolution() { return S().resolution; }

  private:
    struct State {
        bool screenNeverSleeps = false;
        int targetFrameRate = -1;
        int qualityLevel = -1;
        int vSyncCount = 1;
        std::optional<std::pair<int, int>> resolution;
    };
    static State& S();
};

}  // namespace corvane
