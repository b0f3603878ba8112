// scripts/save-torture.py on a game that sets its save aside once: the script must call
// that an unclean start, keep the file the game set aside, and not take the moved save
// for a lost one.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;

ProcessRun Execute(const std::string& command) {
    return test_support::RunCommand(command + " 2>&1");
}

class SaveTortureScriptTest : public ::testing::Test {
  protected:
    SaveTortureScriptTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-torture-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~SaveTortureScriptTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SaveTortureScriptTest, ASaveSetAsideIsKeptAndReportedAsAnUncleanStart) {
    if (Execute("python3 --version").status != 0)
        GTEST_SKIP() << "no python3";
    const fs::path source = fs::path(VELMORA_TEST_DATA_DIR).parent_path().parent_path();
    const std::string game = std::string(VELMORA_BINARY_DIR) + "/bin/velmora";
    // The game as the script starts it, but the first killed run that finds a save moves it
    // aside as the game does with one it cannot read, says so, and hangs until it is killed.
    const fs::path wrapper = dir / "game.sh";
    std::ofstream(wrapper) << "#!/bin/sh\n"
                              "dir=''; prev=''\n"
                              "for a in \"$@\"; do [ \"$prev\" = --save-dir ] && dir=$a; prev=$a; "
                              "done\n"
                              "case \" $* \" in *' --report '*) exec '"
                           << game
                           << "' \"$@\";; esac\n"
                              "if [ -f \"$dir/save.json\" ] && mkdir '"
                           << (dir / "once").string()
                           << "' 2>/dev/null; then\n"
                              "  mv \"$dir/save.json\" \"$dir/save.corrupt-1.json\"\n"
                              "  echo \"[error] Save file $dir/save.json cannot be read (a test); "
                              "kept it as $dir/save.corrupt-1.json and started from defaults\" "
                              ">&2\n"
                              "  exec sleep 60\n"
                              "fi\n"
                              "exec '"
                           << game << "' \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);

    const fs::path work = dir / "work";
    const ProcessRun r = Execute("python3 " + (source / "scripts" / "save-torture.py").string() +
                                 " --binary " + wrapper.string() + " --work " + work.string() +
                                 " --jobs 1 --kills 3 --levels 3 --min-delay 0.4 "
                                 "--max-delay 0.5 --aim 0");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("kill 2 (seed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("unclean start: the game set the save aside as save.corrupt-1.json"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("disappeared"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("unclean starts             1 (save.corrupt-* files: 1)"),
              std::string::npos)
        << r.out;
    // The evidence: the file the game set aside, the folder that start found, its log.
    const fs::path kept = work / "w0" / "evidence" / "kill-2";
    EXPECT_TRUE(fs::is_regular_file(kept / "save.corrupt-1.json")) << r.out;
    EXPECT_TRUE(fs::is_regular_file(kept / "found" / "save.json")) << r.out;
    EXPECT_TRUE(fs::is_regular_file(kept / "run.log")) << r.out;
}

}  // namespace
