// Runs the velmora executable in a window (SDL's offscreen driver where there is no
// display) and checks the screenshot it writes, and the message it gives without one.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;

ProcessRun Execute(const std::string& command) {
    return test_support::RunCommand(command + " 2>&1");
}

std::string Velmora() {
    return (fs::path(VELMORA_BINARY_DIR) / "bin" / "velmora").string();
}

// Width and height from a PNG's header chunk.
bool PngSize(const fs::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    // Eight signature bytes, four of chunk length and four of chunk type come first, so the width
    // starts at byte 16 and the height at byte 20.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    // On false, w and h keep their old values, so callers must check the result before using them.
    if (head[0] != 0x89 || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return false;
    // PNG stores numbers with the highest byte first: 540 is held as 0, 0, 2, 28, and 2 * 256 + 28
    // gives 540 again.
    w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    return true;
}

class WindowedLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tests in one process use the same path in turn; TearDown empties it between them, so no
        // screenshot is carried over.
        dir = fs::temp_directory_path() / ("velmora-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Gives variable assignments to put before the command, ending in a blank so that more
    // assignments or the program path can follow directly. Sound goes to OpenAL Soft's null
    // driver, and user data goes into the test's folder.
    std::string Env() const {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as no display.
        const bool haveDisplay = display && *display;
        return std::string("ALSOFT_DRIVERS=null XDG_DATA_HOME=") + dir.string() +
               (haveDisplay ? " " : " SDL_VIDEODRIVER=offscreen ");
    }
    fs::path dir;
};

TEST_F(WindowedLaunchTest, ScreenshotIsAPhoneSizedPngAndTheRunEndsCleanly) {
    const fs::path shot = dir / "shot.png";
    const ProcessRun r =
        Execute(Env() + Velmora() + " --screenshot " + shot.string() + " --screenshot-at 0.25");
    if (r.status != 0 && (r.out.find("cannot open the game window") != std::string::npos ||
                          r.out.find("OpenGL 3.3") != std::string::npos))
        GTEST_SKIP() << "no GL here: " << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(shot, w, h)) << r.out;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);

    const fs::path small = dir / "small.png";
    const ProcessRun s = Execute(Env() + Velmora() + " --window 270x480 --screenshot " +
                                 small.string() + " --screenshot-at 0");
    ASSERT_EQ(s.status, 0) << s.out;
    ASSERT_TRUE(PngSize(small, w, h));
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
}

// Started without the sanitizer build's environment, as a player or a script starts the
// game, a windowed autoplay run ends cleanly: that build's programs carry their own leak
// suppressions (on X, SDL's video opens D-Bus, whose library keeps a buffer for good).
TEST_F(WindowedLaunchTest, AWindowedAutoplayRunEndsCleanlyWithoutTheSanitizerEnvironment) {
    const ProcessRun r = Execute("env -u LSAN_OPTIONS " + Env() + Velmora() +
                                 " --autoplay --max-seconds 2 --window 270x480 --save-dir " +
                                 (dir / "save").string());
    if (r.status != 0 && (r.out.find("cannot open the game window") != std::string::npos ||
                          r.out.find("OpenGL 3.3") != std::string::npos))
        GTEST_SKIP() << "no GL here: " << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("LeakSanitizer"), std::string::npos) << r.out;
}

TEST_F(WindowedLaunchTest, WithoutADisplayOneMessageNamesHeadlessAndXvfb) {
    const ProcessRun r = Execute(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null XDG_DATA_HOME=" +
        dir.string() + " " + Velmora() + " --max-seconds 1");
    EXPECT_NE(r.status, 0);
    // Word for word what players and scripts have always been told.
    EXPECT_EQ(r.out,
              "velmora: cannot open the game window (no display: DISPLAY is not set). Run with "
              "--headless for a run without a window, or give it a virtual display: xvfb-run -a "
              "velmora ...\n");
}

TEST_F(WindowedLaunchTest, OldGlAndAMissingFontEachGiveOneClearMessage) {
    const std::string shot = (dir / "x.png").string();
    // Mesa can be told to offer less than it has; other drivers ignore the variable.
    const ProcessRun gl =
        Execute(Env() + "MESA_GL_VERSION_OVERRIDE=3.0 " + Velmora() + " --screenshot " + shot);
    if (gl.status == 0)
        GTEST_SKIP() << "this GL driver does not take a version override";
    if (gl.out.find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << gl.out;
    EXPECT_NE(gl.out.find("OpenGL 3.3 or newer"), std::string::npos) << gl.out;
    EXPECT_NE(gl.out.find("--headless"), std::string::npos) << gl.out;

    const ProcessRun font = Execute(Env() + "VELMORA_FONT_DIR=" + (dir / "no-fonts").string() +
                                    " " + Velmora() + " --screenshot " + shot);
    EXPECT_NE(font.status, 0);
    EXPECT_NE(font.out.find("fonts-dejavu-core"), std::string::npos) << font.out;
    EXPECT_NE(font.out.find("(install the fonts-dejavu-core package, or point VELMORA_FONT_DIR at "
                            "a folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf)"),
              std::string::npos)
        << font.out;
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(WindowedLaunchTest, ScreenshotIntoAMissingFolderFailsWithAReason) {
    const ProcessRun r = Execute(Env() + Velmora() + " --screenshot " +
                                 (dir / "no" / "such" / "x.png").string() + " --screenshot-at 0");
    if (r.out.find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << r.out;
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("does not exist"), std::string::npos) << r.out;
}

}  // namespace
