// The desktop's command-line block: fullscreen and replay files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/game/LaunchOptions.h"

namespace velmora {
namespace {

// The parser expects a program name in front, as main receives it, so one is put in before the
// options. The list is taken by value, so the caller's stays as it was.
ParseResult Parse(std::vector<const char*> args, LaunchOptions& o) {
    args.insert(args.begin(), "velmora");
    return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), o);
}

TEST(DesktopOptionsTest, FullscreenRecordAndReplayAreRead) {
    LaunchOptions o;
    ASSERT_EQ(Parse({"--fullscreen", "--record", "run.vrp"}, o).outcome, ParseResult::Outcome::Run);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.recordPath, "run.vrp");
    // A second set of options, since the first already has fullscreen on and would hide a wrong
    // default.
    LaunchOptions p;
    ASSERT_EQ(Parse({"--headless", "--replay", "run.vrp"}, p).outcome, ParseResult::Outcome::Run);
    EXPECT_EQ(p.replayPath, "run.vrp");
    EXPECT_FALSE(p.fullscreen);
}

TEST(DesktopOptionsTest, ContradictionsExitWithTwoAndSayWhich) {
    // Each message has to name the conflict, not just report one. The last row puts --replay
    // second, so the clash must be found in either order.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--fullscreen", "--headless"}, "--fullscreen needs a window"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay"},
        {{"--replay", "b", "--seed", "3"}, "drop --seed"},
        {{"--replay", "b", "--autoplay"}, "drop --autoplay"},
        {{"--levels", "2", "--replay", "b"}, "drop --levels"},
    };
    for (const auto& [args, message] : cases) {
        LaunchOptions o;
        const ParseResult r = Parse(args, o);
        EXPECT_EQ(r.outcome, ParseResult::Outcome::Exit) << message;
        EXPECT_EQ(r.exitCode, 2) << message;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace velmora
