#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "velmora/game/LaunchOptions.h"

namespace velmora {
namespace {

// Puts a program name in front, because the parser takes the arguments in the form main gets them.
ParseResult Parse(std::vector<const char*> args, LaunchOptions& o) {
    args.insert(args.begin(), "velmora");
    return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), o);
}

TEST(LaunchOptionsTest, ReadsEveryOption) {
    LaunchOptions o;
    auto r = Parse({"--headless", "--level", "3", "--seed", "7", "--race", "--autoplay",
                    "--max-seconds", "2.5", "--report", "-", "--window", "720x1280"},
                   o);
    ASSERT_EQ(r.outcome, ParseResult::Outcome::Run) << r.output;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.race && o.autoplay);
    EXPECT_DOUBLE_EQ(*o.maxSeconds, 2.5);
    EXPECT_EQ(o.reportPath, "-");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);

    LaunchOptions check;
    ASSERT_EQ(Parse({"--check-levels", "--races", "5"}, check).outcome, ParseResult::Outcome::Run);
    EXPECT_TRUE(check.checkLevels);
    EXPECT_EQ(check.races, 5);

    // A style names how the built-in player races, and asks for it.
    for (const auto& [name, style] :
         {std::pair{"skilled", AutoplayStyle::Skilled}, std::pair{"hold", AutoplayStyle::Hold},
          std::pair{"careless", AutoplayStyle::Careless}}) {
        LaunchOptions styled;
        ASSERT_EQ(Parse({"--autoplay-style", name}, styled).outcome, ParseResult::Outcome::Run);
        EXPECT_TRUE(styled.autoplay) << name;
        EXPECT_EQ(styled.autoplayStyle, style) << name;
    }
    EXPECT_EQ(o.autoplayStyle, AutoplayStyle::Skilled) << "--autoplay alone plays skilled";

    LaunchOptions big;
    ASSERT_EQ(Parse({"--seed", "18446744073709551615"}, big).outcome, ParseResult::Outcome::Run);
    EXPECT_EQ(big.seed, 18446744073709551615ull);
}

TEST(LaunchOptionsTest, BadValuesExitWithTwoAndOneMessage) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--max-seconds", "-1"}, "--max-seconds"},
        {{"--max-seconds", "soon"}, "--max-seconds"},
        {{"--seed", "x"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--level", "0"}, "--level"},
        {{"--window", "big"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--screenshot", "shot.jpg"}, "--screenshot"},
        {{"--screenshot-at", "2"}, "--screenshot-at"},
        {{"--screenshot", "s.png", "--screenshot-at", "2,1"}, "--screenshot-at"},
        {{"--screenshot", "s.png", "--screenshot-at", "1,,2"}, "--screenshot-at"},
        {{"--screenshot", "s.png", "--screenshot-at", "1,-2"}, "--screenshot-at"},
        {{"--levels", "0"}, "--levels"},
        {{"--levels", "many"}, "--levels"},
        {{"--assets", "/no/such/folder"}, "--assets"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--check-levels", "--races", "0"}, "--races"},
        {{"--check-levels", "--races", "lots"}, "--races"},
        {{"--races", "3"}, "--races needs --check-levels"},
        {{"--autoplay-style", "wild"}, "--autoplay-style"},
        {{"--autoplay-style", ""}, "--autoplay-style"},
        // An empty name must not quietly stand for the default (the player's own save
        // folder, no report, no replay).
        {{"--save-dir", ""}, "--save-dir: expected a folder"},
        {{"--report", ""}, "--report"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--record", ""}, "--record"},
        {{"--replay", ""}, "--replay"},
    };
    for (const auto& [args, name] : cases) {
        LaunchOptions o;
        auto r = Parse(args, o);
        EXPECT_EQ(r.outcome, ParseResult::Outcome::Exit) << name;
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_NE(r.output.find(name), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("179769313486"), std::string::npos) << r.output;
    }
}

TEST(LaunchOptionsTest, ScreenshotTimesAndLevels) {
    LaunchOptions o;
    auto r = Parse(
        {"--screenshot", "out/shot.png", "--screenshot-at", "0.5,2,10.25", "--levels", "5"}, o);
    ASSERT_EQ(r.outcome, ParseResult::Outcome::Run) << r.output;
    EXPECT_EQ(o.screenshotAt, (std::vector<double>{0.5, 2.0, 10.25}));
    EXPECT_EQ(o.levels, 5);
}

TEST(LaunchOptionsTest, TheWindowRunTakesSizeShotsAndTimeAndDrawsOnlyShotFrames) {
    LaunchOptions o;
    ASSERT_EQ(Parse({"--window", "600x1000", "--max-seconds", "4", "--screenshot", "s.png",
                     "--screenshot-at", "1,3"},
                    o)
                  .outcome,
              ParseResult::Outcome::Run);
    // Goes through the real parser first, so this covers the whole way from the words typed to
    // what the window is given.
    const engine::WindowedRunOptions w = WindowedRunOptionsFrom(o);
    EXPECT_EQ(w.window.width, 600);
    EXPECT_EQ(w.window.height, 1000);
    EXPECT_EQ(w.screenshotPath, "s.png");
    EXPECT_EQ(w.screenshotAt, (std::vector<double>{1.0, 3.0}));
    EXPECT_TRUE(w.drawOnlyShotFrames);
    EXPECT_EQ(w.maxSeconds, 4.0);
    EXPECT_TRUE(static_cast<bool>(w.emptySceneBuilder)) << "an empty window shows the test scene";

    // A picture without a time is taken at once.
    LaunchOptions single;
    // With no time given the list must hold a single 0, not be empty, or no picture would be asked
    // for.
    ASSERT_EQ(Parse({"--screenshot", "s.png"}, single).outcome, ParseResult::Outcome::Run);
    EXPECT_EQ(WindowedRunOptionsFrom(single).screenshotAt, (std::vector<double>{0.0}));
}

TEST(LaunchOptionsTest, HelpExitsCleanlyAndNamesEachValueInWords) {
    LaunchOptions o;
    auto r = Parse({"--help"}, o);
    EXPECT_EQ(r.outcome, ParseResult::Outcome::Exit);
    EXPECT_EQ(r.exitCode, 0);
    const std::vector<std::pair<const char*, const char*>> valued = {
        {"--level", "N"},
        {"--seed", "SEED"},
        {"--save-dir", "DIR"},
        {"--assets", "DIR"},
        {"--autoplay-style", "STYLE"},
        {"--max-seconds", "T"},
        {"--report", "FILE"},
        {"--screenshot", "FILE.png"},
        {"--screenshot-at", "T[,T2,...]"},
        {"--levels", "K"},
        {"--races", "N"},
        {"--window", "WxH"},
        {"--record", "FILE"},
        {"--replay", "FILE"}};
    for (const auto& [name, word] : valued) {
        const std::string shown = std::string("  ") + name + " " + word;
        EXPECT_TRUE(r.output.find(shown + " ") != std::string::npos ||
                    r.output.find(shown + "\n") != std::string::npos)
            << shown << "\n"
            << r.output;
    }
    for (const char* flag : {"--headless", "--version", "--race", "--fullscreen"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
    // CLI11's own type hints are for programmers.
    for (const char* hint : {"TEXT", "INT", "FLOAT", "UINT", ">="})
        EXPECT_EQ(r.output.find(hint), std::string::npos) << hint << "\n" << r.output;
}

}  // namespace
}  // namespace velmora
