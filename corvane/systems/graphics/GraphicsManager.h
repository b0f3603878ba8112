#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "corvane/systems/graphics/GraphicsQualitySettings.h"

namespace corvane {

// Frame rate, quality and screen set-up at launch. The choices go into the engine's
// display settings, which the window loop follows; a swap interval on a context that is
// already open is changed at once.
class GraphicsManager {
  public:
    enum class Platform { Desktop, Android };

    static void Initialize();
    // The launch steps for a given platform, device memory and screen; Initialize passes
    // this machine's.
    static void InitializeFor(Platform platform, int systemMemoryMegabytes, int screenWidth,
                              int screenHeight);
    static void Reset();

    // The quality entry for a device: walking the table from the last entry to the first,
    // the first whose threshold lies below the device memory; none when all lie above.
    static std::optional<GraphicsQualitySettings> PickQualitySettings(
        const std::vector<GraphicsQualitySettings>& table, int systemMemoryMegabytes);
    static std::vector<GraphicsQualitySettings> LoadQualitySettings();
    static int SystemMemoryMegabytes();

    // The screen resolution picked by the quality entry, if one was.
    static std::optional<std::pair<int, int>> Resolution() { return S().resolution; }

  private:
    struct State {
        std::optional<std::pair<int, int>> resolution;
    };
    static State& S();
};

}  // namespace corvane
