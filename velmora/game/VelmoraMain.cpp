#include "velmora/game/VelmoraMain.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedRun.h"
#include "velmora/game/GameIdentity.h"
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

namespace {
// A new folder under the temporary directory, removed with everything in it at the end.
class ScratchFolder {
  public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Make() {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        std::string pattern = (temp / "velmora-replay-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data()))
            throw engine::DataError(temp.string(), "",
                                    std::string("cannot make a scratch save folder for the "
                                                "replay there: ") +
                                        std::strerror(ec ? ec.value() : errno));
        path_ = pattern;
        return path_;
    }

  private:
    std::filesystem::path path_;
};

// One run of the game, a frame at a time, so that a browser page can drive it as well as a
// plain loop.
class GameRun {
  public:
    // With `report`, every level's whole report is kept for Finish; without, only what
    // the run itself needs.
    GameRun(const LaunchOptions& launch, bool report) : options_(launch) {
        // A replay brings the recorded run's options; a bad replay stops before anything
        // starts.
        std::optional<Replay> playback = ReplaySession::Prepare(
            options_, options_.assetsDir.empty() ? engine::Resources::DefaultAssetsDir()
                                                 : std::filesystem::path(options_.assetsDir));
        if (!options_.headless)
            engine::Window::CheckDisplay();  // before sound or saves start
        engine::AppConfig config;
        config.headless = options_.headless;
        config.presentation = !options_.headless;
        config.seed = options_.seed;
        if (!options_.assetsDir.empty())
            config.assetsDir = options_.assetsDir;
        // A replay plays from the save it recorded, in a folder of its own unless one is
        // named: it never changes the player's save.
        std::optional<nlohmann::json> startSave;
        if (!options_.saveDir.empty())
            config.saveDir = options_.saveDir;
        else if (playback)
            config.saveDir = scratch_.Make();
        else
            config.saveDir = DefaultDataDirectory();
        if (playback)
            ReplaySession::PlaceStartSave(*playback, config.saveDir);
        else
            startSave = ReplaySession::ReadStartSave(config.saveDir);
        config.recordAudio = options_.recordAudioPath;

        wallStart_ = std::chrono::steady_clock::now();
        app_ = std::make_unique<engine::App>(config);
        GameManagers::Launch(*app_, LevelScenes::BuildList(app_->Config().assetsDir));
        replay_ = std::make_unique<ReplaySession>(*app_, options_, app_->Config().assetsDir,
                                                  std::move(playback), std::move(startSave));
        LevelRun::Begin(*app_, options_,
                        report ? LevelRun::Records::FullReports : LevelRun::Records::LevelNumbers);
        // A run of K levels gets time for each; a stuck level still ends the run.
        maxSeconds_ = options_.maxSeconds.value_or(
            options_.levels ? kSecondsPerLevel * *options_.levels : kDefaultHeadlessSeconds);
        if (!options_.headless) {
            auto windowed = WindowedRunOptionsFrom(options_);
            replay_->Configure(windowed);
            windowed_ = std::make_unique<engine::WindowedRun>(*app_, std::move(windowed));
        }
    }

    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    ~GameRun() {
        windowed_.reset();
        replay_.reset();
        app_.reset();
    }

    bool Frame() {
        if (windowed_)
            return windowed_->Frame();
        if (replay_->Playing()) {
            replay_->RunHeadless();
            return false;
        }
        return app_->RunHeadlessSlice(maxSeconds_, engine::platform::HeadlessSliceSeconds());
    }

    int Finish(nlohmann::json* report) {
        int status = windowed_ ? windowed_->Finish() : 0;
        app_->NotifyQuit();
        if (const int replayStatus = replay_->Finish(LevelRun::Levels()); status == 0)
            status = replayStatus;
        if (report) {
            const std::chrono::duration<double> wall =
                std::chrono::steady_clock::now() - wallStart_;
            (*report)["seed"] = options_.seed;
            (*report)["frames"] = app_->Frames();
            (*report)["simulated_seconds"] = app_->SimulatedSeconds();
            (*report)["wall_seconds"] = wall.count();
            (*report)["levels"] = LevelRun::Levels();
            (*report)["purchases"] = LevelRun::Purchases();
            (*report)["interstitials"] = corvane::AdvertisingManager::InterstitialsShown();
            (*report)["currency"] =
                static_cast<double>(corvane::GameCurrencyManager::CurrencyAmount());
        }
        LevelRun::End();
        return status;
    }

    bool Headless() const { return options_.headless; }

  private:
    LaunchOptions options_;
    ScratchFolder scratch_;  // outlives the app, which writes into it to the end
    std::chrono::steady_clock::time_point wallStart_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<ReplaySession> replay_;
    std::unique_ptr<engine::WindowedRun> windowed_;
    double maxSeconds_ = 0.0;
};

// The status a run that stops on an error exits with, after its one message.
int Failed(const std::exception& e) {
    std::cerr << "velmora: " << e.what() << "\n";
    return dynamic_cast<const engine::DataError*>(&e) ? 2 : 1;
}
}  // namespace

int RunGame(const LaunchOptions& options, nlohmann::json* report) {
    GameRun run(options, report != nullptr);
    while (run.Frame()) {
    }
    return run.Finish(report);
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

// Parses the command line and starts the run; ended gets the exit status when the run is
// over (before this returns on the desktop, from a later frame in a browser).
static void StartVelmora(int argc, const char* const* argv, std::function<void(int)> ended) {
    LaunchOptions options;
    const auto parsed = ParseLaunchOptions(argc, argv, options);
    if (parsed.outcome == ParseResult::Outcome::Exit) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output << "\n";
        return ended(parsed.exitCode);
    }
    // OpenAL reads this before its first call: headless runs never open a sound device.
    if (options.headless)
        setenv("ALSOFT_DRIVERS", "null", 1);

    // A report or a recording that cannot be written is told before the run, not after it.
    for (const auto& [option, path] :
         {std::pair<const char*, const std::string&>{"--report", options.reportPath},
          {"--record-audio", options.recordAudioPath}}) {
        if (path.empty() || (path == "-" && option == std::string("--report")))
            continue;  // stdout
        const bool existed = std::filesystem::exists(path);
        std::ofstream probe(path, std::ios::app);
        const bool writable = static_cast<bool>(probe);
        probe.close();
        if (!existed && writable)
            std::filesystem::remove(path);
        if (!writable) {
            std::cerr << "velmora: " << option << ": cannot write to " << path << "\n";
            return ended(2);
        }
    }
    if (!options.recordPath.empty()) {
        if (const std::string why = ReplayFile::CannotWrite(options.recordPath); !why.empty()) {
            std::cerr << "velmora: --record: cannot write the replay to " << options.recordPath
                      << " (" << why << ")\n";
            return ended(2);
        }
    }
    if (options.checkLevels)
        return ended(CheckLevels(options, argc > 0 ? argv[0] : "velmora"));

    struct Run {
        std::unique_ptr<GameRun> game;
        std::string reportPath;
        std::optional<int> failed;
    };
    auto run = std::make_shared<Run>();
    run->reportPath = options.reportPath;
    try {
        run->game = std::make_unique<GameRun>(options, !run->reportPath.empty());
    } catch (const std::exception& e) {
        return ended(Failed(e));
    }
    const bool headless = run->game->Headless();
    engine::platform::RunFrames(
        [run] {
            try {
                return run->game->Frame();
            } catch (const std::exception& e) {
                run->failed = Failed(e);
                return false;
            }
        },
        [run, ended = std::move(ended)] {
            if (run->failed) {
                run->game.reset();
                return ended(*run->failed);
            }
            nlohmann::json report;
            int status = 0;
            try {
                status = run->game->Finish(run->reportPath.empty() ? nullptr : &report);
            } catch (const std::exception& e) {
                run->game.reset();
                return ended(Failed(e));
            }
            run->game.reset();
            ended(WriteReport(run->reportPath, report) ? status : 1);
        },
        headless);
}

int VelmoraMain(int argc, const char* const* argv) {
    InstallGameIdentity();
    // Set once the run is over: at once on the desktop, later in a browser page, where
    // the status is handed to the page instead.
    auto status = std::make_shared<std::optional<int>>();
    StartVelmora(argc, argv, [status](int s) {
        *status = s;
        engine::platform::RunEnded(s);
    });
    return status->value_or(0);
}

}  // namespace velmora
