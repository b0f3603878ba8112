// Through the executable: a replay starts from the save its recording started from, plays in
// a scratch folder unless --save-dir names one, and leaves the player's own save as it was.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (fs::exists(folder))
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                files[e.path().lexically_relative(folder).string()] = Text(e.path());
    return files;
}

class ReplaySaveFolderTest : public ::testing::Test {
  protected:
    ReplaySaveFolderTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-replay-save-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        own = dir / "xdg" / "velmora";
        fs::create_directories(dir / "tmp");
    }
    ~ReplaySaveFolderTest() override { fs::remove_all(dir); }

    // The player's own save folder is own; temporary folders go under dir/tmp.
    ProcessRun Velmora(const std::string& args, const std::string& env = "") const {
        const std::string cmd = "env ALSOFT_DRIVERS=null XDG_DATA_HOME=" + (dir / "xdg").string() +
                                " TMPDIR=" + (dir / "tmp").string() + " " + env + " " +
                                VELMORA_BINARY_DIR + "/bin/velmora " + args + " 2>&1";
        return test_support::RunCommand(cmd);
    }
    static nlohmann::json Report(const fs::path& file) {
        nlohmann::json j = nlohmann::json::parse(Text(file));
        j.erase("wall_seconds");
        return j;
    }
    // A level played in the player's own folder: coins and a stage beyond the first.
    void PlayALevel() const {
        ASSERT_EQ(Velmora("--headless --autoplay --levels 1 --seed 3").status, 0);
        const auto save = nlohmann::json::parse(Text(own / "save.json"))["entries"];
        ASSERT_GE(save["CurrentStage"]["value"], 2);
        ASSERT_GT(save["CV_CA"]["value"].get<double>(), 0.0);
    }
    // Replays file without --save-dir and expects the recording's report, the player's
    // folder as it was and no scratch folder left.
    void ExpectReplayedApart(const fs::path& file, const nlohmann::json& recorded) const {
        const auto before = Snapshot(own);
        const fs::path report = dir / "replayed.json";
        const ProcessRun r =
            Velmora("--headless --replay " + file.string() + " --report " + report.string());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Report(report), recorded);
        EXPECT_EQ(Snapshot(own), before) << "the replay changed the player's save folder";
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the scratch folder was left behind";
    }

    fs::path dir;
    fs::path own;
};

TEST_F(ReplaySaveFolderTest, ARecordingFromTheOwnSaveReplaysTheSameAndLeavesItAlone) {
    PlayALevel();
    const fs::path file = dir / "run.json";
    const fs::path report = dir / "recorded.json";
    const ProcessRun rec = Velmora("--headless --autoplay --levels 1 --seed 5 --record " +
                                   file.string() + " --report " + report.string());
    ASSERT_EQ(rec.status, 0) << rec.out;
    const nlohmann::json recorded = Report(report);
    ASSERT_EQ(recorded["levels"][0]["stage"], 2) << "the recording went on from the save";
    ExpectReplayedApart(file, recorded);
    ExpectReplayedApart(file, recorded);  // and again: the first left nothing behind
}

TEST_F(ReplaySaveFolderTest, ARecordingWithoutAStartingSaveStillReplaysFromDefaults) {
    // A run from an empty folder records no starting save, as recordings made before the
    // save was kept: it plays back from defaults, while the player's folder has progress.
    const fs::path file = dir / "fresh.json";
    const fs::path report = dir / "recorded.json";
    const ProcessRun rec =
        Velmora("--headless --autoplay --levels 1 --seed 5 --save-dir " + (dir / "empty").string() +
                " --record " + file.string() + " --report " + report.string());
    ASSERT_EQ(rec.status, 0) << rec.out;
    ASSERT_FALSE(nlohmann::json::parse(Text(file)).contains("start_save"));
    const nlohmann::json recorded = Report(report);
    ASSERT_EQ(recorded["levels"][0]["stage"], 1);
    PlayALevel();
    ExpectReplayedApart(file, recorded);
}

TEST_F(ReplaySaveFolderTest, ANamedFolderIsPlayedInOnlyWhenItHoldsNoOtherSave) {
    PlayALevel();
    const fs::path file = dir / "run.json";
    const fs::path report = dir / "recorded.json";
    ASSERT_EQ(Velmora("--headless --autoplay --levels 1 --seed 5 --record " + file.string() +
                      " --report " + report.string())
                  .status,
              0);
    const nlohmann::json recorded = Report(report);

    // Named and empty: the replay starts there from its own save and leaves its end there.
    const fs::path named = dir / "named";
    const fs::path replayed = dir / "replayed.json";
    ProcessRun r = Velmora("--headless --replay " + file.string() + " --save-dir " +
                           named.string() + " --report " + replayed.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Report(replayed), recorded);
    EXPECT_EQ(nlohmann::json::parse(Text(named / "save.json"))["entries"]["CurrentStage"]["value"],
              3);

    // Named again, it now holds another save than the replay's start: refused, kept.
    const auto kept = Snapshot(named);
    r = Velmora("--headless --replay " + file.string() + " --save-dir " + named.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find((named / "save.json").string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("leave --save-dir out"), std::string::npos) << r.out;
    EXPECT_EQ(Snapshot(named), kept);
}

// The player's moment: a run recorded in a window, from the player's own save, replayed
// headless as the README shows, gives the recording's report.
TEST_F(ReplaySaveFolderTest, AWindowedRecordingReplaysHeadlessToTheSameReport) {
    PlayALevel();
    const char* display = std::getenv("DISPLAY");
    const std::string video = display && *display ? "" : "SDL_VIDEODRIVER=offscreen";
    const fs::path file = dir / "window.json";
    const fs::path report = dir / "recorded.json";
    const ProcessRun rec =
        Velmora("--autoplay --max-seconds 4 --window 270x480 --seed 9 --record " + file.string() +
                    " --report " + report.string(),
                video);
    if (rec.status != 0 && (rec.out.find("cannot open the game window") != std::string::npos ||
                            rec.out.find("OpenGL 3.3") != std::string::npos))
        GTEST_SKIP() << "no GL here: " << rec.out;
    ASSERT_EQ(rec.status, 0) << rec.out;
    const nlohmann::json recorded = Report(report);
    ASSERT_GT(recorded["currency"].get<double>(), 0.0) << "the recording started from the save";
    PlayALevel();  // the player's save goes on: the replay still starts where the recording did
    ExpectReplayedApart(file, recorded);
}

}  // namespace
