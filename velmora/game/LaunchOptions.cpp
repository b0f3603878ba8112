#include "velmora/game/LaunchOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <CLI/CLI.hpp>

#include "velmora/game/Replay.h"
#include "velmora/game/TestScene.h"

namespace velmora {

// Returns the one shared list by reference, so callers can change it. Describe reads it while the
// options are being declared, so a change must be made before ParseLaunchOptions is called to show
// in the help.
std::vector<std::string>& InactiveOptions() {
    static std::vector<std::string> inactive = {};
    return inactive;
}

namespace {
// CLI11's own range check prints the whole double range; say it plainly instead.
CLI::Validator NonNegative(bool allowZero) {
    return CLI::Validator(
        [allowZero](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            const bool ok = end && *end == '\0' && end != text.c_str() && std::isfinite(v) &&
                            (allowZero ? v >= 0 : v > 0);
            if (ok)
                return {};
            return std::string(allowZero ? "expected a number of seconds, 0 or more"
                                         : "expected a number of seconds above 0") +
                   ", got \"" + text + "\"";
        },
        "");
}

std::string Describe(const std::string& name, const std::string& text) {
    const auto& inactive = InactiveOptions();
    if (std::find(inactive.begin(), inactive.end(), name) != inactive.end())
        return text + " (not yet active)";
    return text;
}
}  // namespace

ParseResult ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& o) {
    CLI::App cli{"Velmora: a one-finger rooftop racer.", "velmora"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    cli.set_version_flag("--version", "Velmora " + ReplayFile::GameVersion(),
                         "Print the name and version and exit");
    std::string window;

    cli.add_flag("--headless", o.headless,
                 "Run without a window, on a fixed frame step (silent unless --record-audio)");
    cli.add_option("--level", o.level,
                   Describe("--level", "Start in level scene N (1 = first level)"))
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                char* end = nullptr;
                const long v = std::strtol(text.c_str(), &end, 10);
                if (end != text.c_str() && *end == '\0' && v >= 1 && v <= 1000)
                    return {};
                return "expected a level number from 1 to 1000, got \"" + text + "\"";
            },
            ""));
    // Read as text: CLI11 wraps "-1" and saturates huge numbers instead of refusing them.
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the random stream (same seed, same run)")
        ->type_name("SEED");
    cli.add_option("--save-dir", o.saveDir,
                   "Folder for the save file and local data (default: the player's own; a "
                   "replay plays in a scratch folder)")
        ->type_name("DIR");
    cli.add_option("--assets", o.assetsDir, "Folder holding Resources/ and levels/")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory.description(""));
    cli.add_flag("--race", o.race,
                 Describe("--race", "Start the loaded level's race at once, without menus"));
    cli.add_flag("--autoplay", o.autoplay,
                 Describe("--autoplay", "A built-in player drives the player's racer"));
    std::string style;
    cli.add_option("--autoplay-style", style,
                   Describe("--autoplay-style",
                            "How the built-in player races: skilled (plans a line; the "
                            "default), hold (holds from the start, never steers) or careless "
                            "(random drags); implies --autoplay"))
        ->type_name("STYLE");
    cli.add_option("--max-seconds", o.maxSeconds, "Stop after T simulated seconds")
        ->type_name("T")
        ->check(NonNegative(false));
    cli.add_option("--report", o.reportPath,
                   "Write a JSON report of the run to FILE, or - for stdout")
        ->type_name("FILE");
    cli.add_option("--screenshot", o.screenshotPath,
                   Describe("--screenshot", "Write a PNG of the frame at --screenshot-at and quit"))
        ->type_name("FILE.png");
    std::string screenshotAt;
    cli.add_option("--screenshot-at", screenshotAt,
                   Describe("--screenshot-at",
                            "Simulated time T (or T1,T2,... for one PNG per time, named "
                            "FILE-T.png) of the screenshot"))
        ->type_name("T[,T2,...]");
    cli.add_option("--levels", o.levels,
                   Describe("--levels", "End the run after the K-th level's continue"))
        ->type_name("K")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                char* end = nullptr;
                const long v = std::strtol(text.c_str(), &end, 10);
                if (end != text.c_str() && *end == '\0' && v >= 1 && v <= 1000000)
                    return {};
                return "expected a number of levels from 1 to 1000000, got \"" + text + "\"";
            },
            ""));
    cli.add_flag("--check-levels", o.checkLevels,
                 "Check every level's rules, race each headless --races times and print a "
                 "table; exits 1 when a rule breaks or a level is not finished often enough");
    cli.add_option("--races", o.races, "Races per level for --check-levels (default 20)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                char* end = nullptr;
                const long v = std::strtol(text.c_str(), &end, 10);
                if (end != text.c_str() && *end == '\0' && v >= 1 && v <= 10000)
                    return {};
                return "expected a number of races from 1 to 10000, got \"" + text + "\"";
            },
            ""));
    cli.add_option("--window", window, Describe("--window", "Window size WxH, for example 540x960"))
        ->type_name("WxH");

    // Desktop options.
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles it)");
    cli.add_option("--record", o.recordPath,
                   Describe("--record", "Write a replay of the run to FILE"))
        ->type_name("FILE");
    cli.add_option("--replay", o.replayPath,
                   Describe("--replay",
                            "Play back the run of a replay FILE (headless or in a "
                            "window) and give its report"))
        ->type_name("FILE");
    cli.add_option("--record-audio", o.recordAudioPath,
                   "Write the run's mixed sound to a wave FILE (48 kHz stereo float), "
                   "headless or in a window")
        ->type_name("FILE");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {ParseResult::Outcome::Exit, 0, cli.help()};
    } catch (const CLI::CallForVersion& e) {
        return {ParseResult::Outcome::Exit, 0, e.what()};
    } catch (const CLI::ParseError& e) {
        return {ParseResult::Outcome::Exit, 2,
                std::string("velmora: ") + e.what() + "\nRun 'velmora --help' for the options."};
    }

    // An empty name would quietly mean "none": the player's own save folder, no report, a
    // plain run instead of the replay.
    static const std::pair<const char*, const char*> kNamed[] = {{"--save-dir", "a folder"},
                                                                 {"--report", "a file name or -"},
                                                                 {"--screenshot", "a file name"},
                                                                 {"--record", "a file name"},
                                                                 {"--replay", "a file name"}};
    for (const auto& [named, what] : kNamed)
        if (cli.count(named) > 0 && cli[named]->as<std::string>().empty())
            return {
                ParseResult::Outcome::Exit, 2,
                std::string("velmora: ") + named + ": expected " + what + ", got an empty name"};
    if (o.fullscreen && o.headless)
        return {ParseResult::Outcome::Exit, 2,
                "velmora: --fullscreen needs a window; drop --headless"};
    if (!o.replayPath.empty())
        for (const char* own : {"--seed", "--level", "--race", "--autoplay", "--autoplay-style",
                                "--levels", "--max-seconds"})
            if (cli.count(own) > 0)
                return {ParseResult::Outcome::Exit, 2,
                        std::string("velmora: --replay plays the recorded run's own options; "
                                    "drop ") +
                            own};
    if (!o.recordPath.empty() && !o.replayPath.empty())
        return {ParseResult::Outcome::Exit, 2,
                "velmora: --record and --replay cannot be used together"};
    if (cli.count("--autoplay-style") > 0) {
        const auto named = AutoplayStyleNamed(style);
        if (!named)
            return {ParseResult::Outcome::Exit, 2,
                    "velmora: --autoplay-style: expected skilled, hold or careless, got \"" +
                        style + "\""};
        o.autoplayStyle = *named;
        o.autoplay = true;
    }
    if (cli.count("--races") > 0 && !o.checkLevels)
        return {ParseResult::Outcome::Exit, 2, "velmora: --races needs --check-levels"};
    if (!seed.empty()) {
        static const std::regex kDigits(R"(^\d{1,20}$)");
        errno = 0;
        char* end = nullptr;
        const unsigned long long value =
            std::regex_match(seed, kDigits) ? std::strtoull(seed.c_str(), &end, 10) : 0;
        if (!end || *end != '\0' || errno == ERANGE) {
            return {ParseResult::Outcome::Exit, 2,
                    "velmora: --seed: expected a whole number from 0 to 18446744073709551615, "
                    "got \"" +
                        seed + "\""};
        }
        o.seed = value;
    }
    if (!window.empty()) {
        std::smatch m;
        static const std::regex kSize(R"(^(\d{2,5})x(\d{2,5})$)");
        if (!std::regex_match(window, m, kSize)) {
            return {ParseResult::Outcome::Exit, 2,
                    "velmora: --window: expected WxH such as 540x960, got \"" + window + "\""};
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        if (o.windowWidth < 64 || o.windowHeight < 64 || o.windowWidth > 8192 ||
            o.windowHeight > 8192) {
            return {ParseResult::Outcome::Exit, 2,
                    "velmora: --window: each side must be between 64 and 8192 pixels"};
        }
    }
    if (!screenshotAt.empty()) {
        std::string item;
        std::size_t from = 0;
        while (from <= screenshotAt.size()) {
            const std::size_t comma = std::min(screenshotAt.find(',', from), screenshotAt.size());
            item = screenshotAt.substr(from, comma - from);
            std::string text = item;
            if (std::string why = NonNegative(true)(text); !why.empty())
                return {ParseResult::Outcome::Exit, 2, "velmora: --screenshot-at: " + why};
            const double t = std::strtod(item.c_str(), nullptr);
            if (!o.screenshotAt.empty() && t <= o.screenshotAt.back())
                return {
                    ParseResult::Outcome::Exit, 2,
                    "velmora: --screenshot-at: the times must rise, got \"" + screenshotAt + "\""};
            o.screenshotAt.push_back(t);
            from = comma + 1;
        }
    }
    if (cli.count("--screenshot-at") > 0 && o.screenshotPath.empty()) {
        // Without a file there would be no picture, and the run would not stop at T.
        return {ParseResult::Outcome::Exit, 2,
                "velmora: --screenshot-at needs --screenshot FILE.png"};
    }
    if (!o.screenshotPath.empty()) {
        const auto ext = std::filesystem::path(o.screenshotPath).extension().string();
        if (ext != ".png" && ext != ".PNG")
            return {ParseResult::Outcome::Exit, 2,
                    "velmora: --screenshot: the file must end in .png"};
        if (o.headless)
            return {ParseResult::Outcome::Exit, 2,
                    "velmora: --screenshot renders a window; drop --headless"};
    }
    return {};
}

engine::WindowedRunOptions WindowedRunOptionsFrom(const LaunchOptions& launch) {
    engine::WindowedRunOptions o;
    o.window.width = launch.windowWidth;
    o.window.height = launch.windowHeight;
    o.window.fullscreen = launch.fullscreen;
    o.screenshotPath = launch.screenshotPath;
    o.screenshotAt = launch.screenshotAt;
    if (o.screenshotAt.empty())
        o.screenshotAt.push_back(0.0);
    o.drawOnlyShotFrames = true;
    // The built-in player's windowed runs step the clock as headless ones do: a slow
    // machine (a software renderer, a loaded test runner) plays the same race, slower.
    o.fixedStep = launch.autoplay;
    o.maxSeconds = launch.maxSeconds;
    o.emptySceneBuilder = &BuildTestScene;
    return o;
}

}  // namespace velmora
