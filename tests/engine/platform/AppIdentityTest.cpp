// What the engine shows of the app comes from the AppIdentity the app was made with: a
// test app with names of its own gets them everywhere, and the app before it gets its own
// back afterwards.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

// Sets (or with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
    }
    ~ScopedEnv() { old_ ? setenv(name_.c_str(), old_->c_str(), 1) : unsetenv(name_.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

AppIdentity Testbed() {
    AppIdentity id;
    id.title = "Testbed";
    id.binary = "testbed";
    id.logName = "testbed-log";
    id.headlessOption = "--no-window";
    id.windowSize = {800, 450};
    id.gameAspect = {16, 9};
    id.shareDirName = "testbed";
    id.builtAssetsDir = "/nowhere/testbed/assets";
    id.fontDir = "/nowhere/testbed/fonts";
    id.fontDirVariable = "TESTBED_FONT_DIR";
    return id;
}

TEST(AppIdentity, AnAppWithItsOwnIdentityIsKnownByItWhileItLives) {
    const std::string before = AppIdentity::Current().title;
    const std::string logBefore = Log::Get().name();
    AppConfig config;
    config.identity = Testbed();
    config.assetsDir.clear();  // the identity's default
    {
        App app(config);
        EXPECT_EQ(AppIdentity::Current().title, "Testbed");
        EXPECT_EQ(Log::Get().name(), "testbed-log");
        EXPECT_EQ(app.Config().assetsDir, std::filesystem::path("/nowhere/testbed/assets"));
        EXPECT_EQ(Resources::DefaultAssetsDir(), std::filesystem::path("/nowhere/testbed/assets"));
        const WindowOptions window;
        EXPECT_EQ(window.title, "Testbed");
        EXPECT_EQ(window.width, 800);
        EXPECT_EQ(window.height, 450);
        EXPECT_EQ(window.gameAspect, glm::ivec2(16, 9));
    }
    EXPECT_EQ(AppIdentity::Current().title, before);
    EXPECT_EQ(Log::Get().name(), logBefore);
}

TEST(AppIdentity, TheLogKeepsItsSinksAndLevelWhenRenamed) {
    LogCapture capture;
    AppConfig config;
    config.identity = Testbed();
    {
        App app(config);
        Log::Info("said as the testbed");
    }
    Log::Info("said afterwards");
    EXPECT_TRUE(capture.Contains("said as the testbed"));
    EXPECT_TRUE(capture.Contains("said afterwards"));
}

TEST(AppIdentity, WithoutADisplayTheMessageNamesTheConfiguredCommandAndOption) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnv x("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    struct Case {
        const char* label;
        std::string headlessOption;
        std::string expected;
    };
    for (const Case& c :
         {Case{"with a headless option", "--no-window",
               "cannot open the game window (no display: DISPLAY is not set). Run with "
               "--no-window for a run without a window, or give it a virtual display: "
               "xvfb-run -a testbed ..."},
          Case{"without one", "",
               "cannot open the game window (no display: DISPLAY is not set). Give it a "
               "virtual display: xvfb-run -a testbed ..."}}) {
        SCOPED_TRACE(c.label);
        AppConfig config;
        config.identity = Testbed();
        config.identity.headlessOption = c.headlessOption;
        App app(config);
        try {
            Window::CheckDisplay();
            ADD_FAILURE() << "no display, yet no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

TEST(AppIdentity, TheFontFolderIsTheConfiguredOneUnlessItsVariableSaysOtherwise) {
    struct Case {
        const char* label;
        std::string variable;                // the identity's variable name
        std::optional<std::string> testbed;  // TESTBED_FONT_DIR
        std::optional<std::string> velmora;  // another app's variable
        std::filesystem::path expected;
    };
    const std::filesystem::path configured = "/nowhere/testbed/fonts";
    for (const Case& c : {
             Case{"unset", "TESTBED_FONT_DIR", std::nullopt, std::nullopt, configured},
             Case{"set", "TESTBED_FONT_DIR", "/elsewhere", std::nullopt, "/elsewhere"},
             Case{"set empty", "TESTBED_FONT_DIR", "", std::nullopt, configured},
             Case{"another app's", "TESTBED_FONT_DIR", std::nullopt, "/theirs", configured},
             Case{"no variable named", "", "/elsewhere", std::nullopt, configured},
         }) {
        SCOPED_TRACE(c.label);
        ScopedEnv ours("TESTBED_FONT_DIR", c.testbed);
        ScopedEnv theirs("OTHER_APP_FONT_DIR", c.velmora);
        AppConfig config;
        config.identity = Testbed();
        config.identity.fontDirVariable = c.variable;
        App app(config);
        EXPECT_EQ(Font::FontDirectory(), c.expected);
    }
}

TEST(AppIdentity, AMissingFontNamesTheConfiguredVariable) {
    AppConfig config;
    config.identity = Testbed();
    App app(config);
    try {
        (void)Font::Load("/nowhere/testbed/fonts/DejaVuSans.ttf");
        ADD_FAILURE() << "a missing font loaded";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("or point TESTBED_FONT_DIR at a folder holding"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace engine
