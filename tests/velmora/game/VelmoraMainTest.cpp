#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>
#include "support/Process.h"

#include "engine/audio/Loudness.h"
#include "engine/audio/WavFile.h"
#include "velmora/game/VelmoraMain.h"

namespace {

using test_support::ProcessRun;

// Runs the built executable; stdout is captured, stderr folded in when asked.
ProcessRun Execute(const std::string& args, bool withStderr = false, const std::string& env = "") {
    const std::string cmd = env + " " + std::string(VELMORA_BINARY_DIR) + "/bin/velmora " + args +
                            (withStderr ? " 2>&1" : " 2>/dev/null");
    return test_support::RunCommand(cmd);
}

// The process id keeps test programs running at the same time out of each other's saves.
std::string SaveDirArg() {
    return "--save-dir " +
           (std::filesystem::temp_directory_path() / ("velmora-main-" + std::to_string(::getpid())))
               .string();
}

TEST(VelmoraMainTest, HeadlessRunReportsFramesAndIsRepeatable) {
    const std::string args = "--headless --max-seconds 2 --seed 7 --report - " + SaveDirArg();
    const ProcessRun a = Execute(args);
    // Stops here on failure, because parsing empty or partial output would throw and hide the
    // status.
    ASSERT_EQ(a.status, 0) << a.out;
    auto ja = nlohmann::json::parse(a.out);
    // Two simulated seconds give 120 frames, a fixed step of 60 per second, however fast the
    // machine is.
    EXPECT_EQ(ja["frames"], 120);
    EXPECT_EQ(ja["simulated_seconds"], 2.0);
    EXPECT_EQ(ja["seed"], 7);
    EXPECT_TRUE(ja["wall_seconds"].is_number());

    const ProcessRun b = Execute(args);
    ASSERT_EQ(b.status, 0);
    auto jb = nlohmann::json::parse(b.out);
    // Real time differs from run to run, so it is taken out before the two reports are compared
    // whole.
    ja.erase("wall_seconds");
    jb.erase("wall_seconds");
    EXPECT_EQ(ja, jb);
}

// A headless run never opens a window or a sound device, so it must not load the libraries
// for them (and the dozens they pull in): the dynamic loader's own log tells.
TEST(VelmoraMainTest, AHeadlessRaceLoadsNoWindowNorSoundLibrary) {
    const std::string cmd = "LD_DEBUG=files " + std::string(VELMORA_BINARY_DIR) +
                            "/bin/velmora --headless --race --level 1 --max-seconds 1 " +
                            SaveDirArg() + " 2>&1 >/dev/null";
    const auto [status, log] = test_support::RunCommand(cmd);
    ASSERT_EQ(status, 0) << log.substr(0, 2000);
    // Only what was really loaded gets its initialisers called; a look for a library
    // already there ("is it loaded?") is logged too, but loads nothing.
    std::string inits;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("calling init:") != std::string::npos)
            inits += line + "\n";
    ASSERT_NE(inits.find("libBulletDynamics"), std::string::npos) << "no loader log to look at";
    for (const char* lib : {"libSDL2", "libopenal", "libX11", "libpulse"})
        EXPECT_EQ(inits.find(lib), std::string::npos) << lib << " was loaded";
}

TEST(VelmoraMainTest, BadOptionGivesOneMessageAndStatusTwo) {
    const ProcessRun r = Execute("--headless --max-seconds never", true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--max-seconds"), std::string::npos) << r.out;
}

TEST(VelmoraMainTest, AnUnwritableReportOrRecordingStopsBeforeTheRun) {
    for (const char* option : {"--report", "--record-audio"}) {
        SCOPED_TRACE(option);
        const ProcessRun r = Execute("--headless --max-seconds 30 " + std::string(option) +
                                         " /no/such/folder/r.out " + SaveDirArg(),
                                     true);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(std::string(option) + ": cannot write to /no/such/folder/r.out"),
                  std::string::npos)
            << r.out;
    }
}

// A headless race records what it would sound like: the countdown and the race music,
// frame for frame with its clock.
TEST(VelmoraMainTest, AHeadlessRaceRecordsItsSound) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora-mix-" + std::to_string(::getpid()) + ".wav");
    const ProcessRun r = Execute("--headless --race --level 1 --max-seconds 6 --record-audio " +
                                 file.string() + " " + SaveDirArg());
    ASSERT_EQ(r.status, 0);
    const engine::WavData wav = engine::ReadWav(file);
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.channels.size(), 2u);
    EXPECT_EQ(wav.Frames(), 48000u * 6);
    const auto m = engine::MeasureLoudness(wav.channels, wav.sampleRate);
    EXPECT_GT(m.integratedLufs, -30.0) << "hardly a sound";
    EXPECT_LT(m.truePeakDbtp, -1.0);
    std::filesystem::remove(file);
}

TEST(VelmoraMainTest, VersionPrintsTheNameAndTheProjectsVersion) {
    // The version the build was configured with, as the top CMakeLists.txt declares it.
    std::ifstream in(std::filesystem::path(VELMORA_TEST_DATA_DIR).parent_path().parent_path() /
                     "CMakeLists.txt");
    const std::string cmake((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(Velmora VERSION ([0-9.]+))")));
    const ProcessRun r = Execute("--version", true);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Velmora " + m[1].str() + "\n");
}

// A run whose replay cannot be written is refused before it starts: nothing is played, no
// save folder is made.
TEST(VelmoraMainTest, UnwritableRecordStopsBeforeTheRun) {
    const auto root =
        std::filesystem::temp_directory_path() / ("velmora-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "a-folder");
    for (const auto& record : {root / "no" / "such" / "r.json", root / "a-folder"}) {
        const auto save = root / "save";
        const ProcessRun r = Execute("--headless --autoplay --levels 1 --save-dir " +
                                         save.string() + " --record " + record.string(),
                                     true);
        EXPECT_EQ(r.status, 2) << record;
        EXPECT_NE(r.out.find("--record"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(record.string()), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_FALSE(std::filesystem::exists(save)) << "the run started";
    }
    EXPECT_FALSE(std::filesystem::exists(root / "a-folder.tmp"));
    std::filesystem::remove_all(root);
}

// An empty --save-dir is refused: it used to mean the player's own save folder.
TEST(VelmoraMainTest, EmptySaveDirIsRefusedAndThePlayersSaveUntouched) {
    const auto home =
        std::filesystem::temp_directory_path() / ("velmora-xdg-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    const ProcessRun r =
        Execute("--headless --max-seconds 1 --save-dir ''", true, "XDG_DATA_HOME=" + home.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out, "velmora: --save-dir: expected a folder, got an empty name\n");
    EXPECT_FALSE(std::filesystem::exists(home / "velmora"));
    std::filesystem::remove_all(home);
}

TEST(VelmoraMainTest, NumberBeyondTheDoubleRangeInALevelGivesStatusTwoNamingTheFile) {
    const auto assets =
        std::filesystem::temp_directory_path() / ("velmora-assets-" + std::to_string(::getpid()));
    // A folder left by an earlier run would make the copy fail on files that already exist.
    std::filesystem::remove_all(assets);
    std::filesystem::copy(VELMORA_DEFAULT_ASSETS_DIR, assets,
                          std::filesystem::copy_options::recursive);
    const auto level = assets / "levels" / "level1.json";
    std::ifstream in(level);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const std::string key = "\"amountEnemies\": ";
    const auto at = text.find(key) + key.size();
    // Swaps the value up to the next comma or line end, so "5," becomes "1e400,". A double ends
    // near 1.8e308.
    text.replace(at, text.find_first_of(",\n", at) - at, "1e400");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(level, std::ios::trunc) << text;
    const ProcessRun r = Execute(
        "--headless --max-seconds 1 --assets " + assets.string() + " " + SaveDirArg(), true);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("level1.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("amountEnemies"), std::string::npos) << r.out;
    std::filesystem::remove_all(assets);
}

TEST(VelmoraMainTest, ReportFileIsWritten) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora-report-" + std::to_string(::getpid()) + ".json");
    const ProcessRun r =
        Execute("--headless --max-seconds 0.5 --report " + file.string() + " " + SaveDirArg());
    ASSERT_EQ(r.status, 0);
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in);
    // Half a second at 60 frames per second.
    EXPECT_EQ(j["frames"], 30);
    std::filesystem::remove(file);
}

}  // namespace
