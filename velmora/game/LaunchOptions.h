#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/WindowedRun.h"
#include "velmora/levels/AutoplayStyle.h"

namespace velmora {

// The command line of the velmora executable.
struct LaunchOptions {
    bool headless = false;
    std::optional<int> level;  // build index of a level scene, 1..N
    std::uint64_t seed = 0;
    std::string saveDir;
    std::string assetsDir;
    bool race = false;
    bool autoplay = false;
    AutoplayStyle autoplayStyle = AutoplayStyle::Skilled;
    std::optional<int> levels;  // end the run after the K-th level's continue
    std::optional<double> maxSeconds;
    std::string reportPath;  // "-" for stdout
    std::string screenshotPath;
    std::vector<double> screenshotAt;  // ascending simulated times; empty: at 0
    bool checkLevels = false;          // check and race every level instead of playing
    int races = 20;                    // races per level for checkLevels
    int windowWidth = 540;
    int windowHeight = 960;

    // Desktop: fullscreen start, and a run written to or played back from a replay file.
    bool fullscreen = false;
    std::string recordPath;
    std::string replayPath;
    std::string recordAudioPath;  // the mixed sound of the run, as a wave file
};

struct ParseResult {
    enum class Outcome { Run, Exit } outcome = Outcome::Run;
    int exitCode = 0;
    std::string output;  // help text or the error message
};

// Parses argv; help exits 0, a bad value exits 2 with one clear message.
ParseResult ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& options);

// Options whose feature has not landed; listed in --help as not yet active.
std::vector<std::string>& InactiveOptions();

// The window run the options ask for: their size, screenshots and time limit. Only the
// frames before each picture are drawn, and a window with nothing to show gets the test
// scene.
engine::WindowedRunOptions WindowedRunOptionsFrom(const LaunchOptions& launch);

}  // namespace velmora
