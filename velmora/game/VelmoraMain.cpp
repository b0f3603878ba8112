/*
 * Takes the program from its command line to an exit status. VelmoraMain parses the options, tests
 * that the report can be written, then either checks levels or plays a game through RunGame, and
 * writes the collected JSON at the end. RunGame builds the app, the managers, the replay session
 * and the level run in that order, and gathers the figures before closing the level run. Status 2
 * stands for a data error or a report path refused up front, and 1 for other exceptions or a
 * report that fails at the end.
 */
#include "velmora/game/VelmoraMain.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedRun.h"
#include "velmora/game/ReplaySession.h"
#include "velmora/levels/LevelChecker.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"

namespace velmora {

namespace {
constexpr double kDefaultHeadlessSeconds = 300.0;
// Multiplied by the level count when no limit is given: 3 levels may take 1800 seconds.
constexpr double kSecondsPerLevel = 600.0;
}  // namespace

// A variable that is set but empty counts as unset. With neither variable usable, the data goes
// under the working directory and so depends on where the program is started.
std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velmora";
    return std::filesystem::current_path() / "velmora-data";
}

int RunGame(const LaunchOptions& launch, nlohmann::json* report) {
    // A replay brings the recorded run's options; a bad replay stops before anything starts.
    LaunchOptions options = launch;
    // Works on a copy because Prepare can change the options; everything below must read options,
    // not launch.
    std::optional<Replay> playback = ReplaySession::Prepare(
        options, options.assetsDir.empty() ? engine::Resources::DefaultAssetsDir()
                                           : std::filesystem::path(options.assetsDir));
    if (!options.headless)
        engine::Window::CheckDisplay();  // before sound or saves start
    engine::AppConfig config;
    config.headless = options.headless;
    config.presentation = !options.headless;
    config.seed = options.seed;
    if (!options.assetsDir.empty())
        config.assetsDir = options.assetsDir;
    config.saveDir =
        options.saveDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.saveDir);

    // Taken before the app is built, so wall_seconds includes startup as well as play.
    const auto wallStart = std::chrono::steady_clock::now();
    engine::App app(config);
    GameManagers::Launch(app, LevelScenes::BuildList(app.Config().assetsDir));
    // The session keeps a reference to app, so it is declared after it and destroyed before it.
    // The playback is moved in; from here on, ask replay.Playing().
    ReplaySession replay(app, options, app.Config().assetsDir, std::move(playback));
    LevelRun::Begin(app, options);

    int status = 0;
    if (options.headless && replay.Playing()) {
        replay.RunHeadless();
    } else if (options.headless) {
        // A run of K levels gets time for each; a stuck level still ends the run.
        app.RunHeadless(options.maxSeconds.value_or(
            options.levels ? kSecondsPerLevel * *options.levels : kDefaultHeadlessSeconds));
    } else {
        auto windowed = WindowedRunOptionsFrom(options);
        // Has to come before RunWindowed, which receives the options changed here.
        replay.Configure(windowed);
        status = engine::RunWindowed(app, windowed);
    }
    app.NotifyQuit();
    // Finish runs whatever the status is, so a requested recording is still written after a failed
    // run. Its result counts only if the run itself returned 0.
    if (const int replayStatus = replay.Finish(LevelRun::Levels()); status == 0)
        status = replayStatus;

    // Filled while the level run is still open, since the levels and purchases are read from it;
    // End comes last.
    if (report) {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        (*report)["seed"] = options.seed;
        (*report)["frames"] = app.Frames();
        (*report)["simulated_seconds"] = app.SimulatedSeconds();
        (*report)["wall_seconds"] = wall.count();
        (*report)["levels"] = LevelRun::Levels();
        (*report)["purchases"] = LevelRun::Purchases();
        (*report)["interstitials"] = corvane::AdvertisingManager::InterstitialsShown();
        (*report)["currency"] = corvane::GameCurrencyManager::CurrencyAmount();
    }
    LevelRun::End();
    return status;
}

// The report to stdout ("-") or its file; false with one message when it cannot be written.
static bool WriteReport(const std::string& path, const nlohmann::json& report) {
    if (path.empty())
        return true;
    const std::string text = report.dump(2);
    if (path == "-") {
        std::cout << text << std::endl;
        return true;
    }
    std::ofstream out(path, std::ios::trunc);
    out << text << "\n";
    // A failed open leaves the stream in a failed state that writing does not clear, so this one
    // test covers it too.
    if (!out) {
        std::cerr << "velmora: cannot write the report to " << path << "\n";
        return false;
    }
    return true;
}

static int CheckLevels(const LaunchOptions& options, const char* argv0) {
    LevelChecker::Options check;
    std::error_code ec;
    // The error_code overload reports failure without throwing; the fallback then resolves argv[0]
    // against the working directory.
    check.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        check.executable = std::filesystem::absolute(argv0);
    check.assetsDir = options.assetsDir;
    check.races = options.races;
    nlohmann::json report;
    int status = 0;
    try {
        status = LevelChecker::Run(check, std::cout, report);
    } catch (const engine::DataError& e) {
        std::cerr << "velmora: " << e.what() << "\n";
        return 2;
    }
    return WriteReport(options.reportPath, report) ? status : 1;
}

int VelmoraMain(int argc, const char* const* argv) {
    LaunchOptions options;
    const auto parsed = ParseLaunchOptions(argc, argv, options);
    if (parsed.outcome == ParseResult::Outcome::Exit) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output << "\n";
        return parsed.exitCode;
    }
    // OpenAL reads this before its first call: headless runs never open a sound device.
    if (options.headless)
        setenv("ALSOFT_DRIVERS", "null", 1);

    nlohmann::json report;
    // A report that cannot be written is told before the run, not after it.
    if (!options.reportPath.empty() && options.reportPath != "-") {
        // Looked up before the probe, because opening for append creates a missing file. Append
        // mode leaves an existing report intact, and a file that only the probe created is removed
        // again.
        const bool existed = std::filesystem::exists(options.reportPath);
        std::ofstream probe(options.reportPath, std::ios::app);
        const bool writable = static_cast<bool>(probe);
        probe.close();
        if (!existed && writable)
            std::filesystem::remove(options.reportPath);
        if (!writable) {
            std::cerr << "velmora: --report: cannot write to " << options.reportPath << "\n";
            return 2;
        }
    }
    if (options.checkLevels)
        return CheckLevels(options, argc > 0 ? argv[0] : "velmora");
    int status = 0;
    // Handlers are tried in order, so a DataError gets status 2 before the general handler can
    // return 1.
    try {
        status = RunGame(options, options.reportPath.empty() ? nullptr : &report);
    } catch (const engine::DataError& e) {
        std::cerr << "velmora: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << "\n";
        return 1;
    }
    return WriteReport(options.reportPath, report) ? status : 1;
}

}  // namespace velmora
