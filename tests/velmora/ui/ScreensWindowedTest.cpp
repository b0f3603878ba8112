// Renders a real level's own menu, countdown and results screens in a window
// (SDL's offscreen driver where there is no display) and checks the pictures where the
// main controls should be. Set VELMORA_SCREENSHOT_DIR to keep the PNGs.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/WindowedRun.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class ScreensWindowedTest : public ::testing::Test {
  protected:
    ScreensWindowedTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-screens-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        if (const char* keep = std::getenv("VELMORA_SCREENSHOT_DIR"); keep && *keep) {
            shots = keep;
            fs::create_directories(shots);
        } else {
            shots = dir;
        }
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    ~ScreensWindowedTest() override {
        app.reset();
        GameManagers::ResetStaticState();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Level 1 loaded in a windowed app and uncovered: its menu is up.
    void StartLevel() {
        engine::AppConfig config;
        config.headless = false;
        config.saveDir = dir;
        config.frameRate = 20;  // a software renderer draws every frame
        app = std::make_unique<engine::App>(config);
        GameManagers::Launch(*app, LevelScenes::BuildList(app->Config().assetsDir));
        for (int i = 0;
             i < 400 && corvane::GameStateManager::CurrentState() != corvane::GameState::Menu; ++i)
            app->Tick(app->FrameStep());
        ASSERT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Menu);
    }
    template <class T>
    static T* Find() {
        auto found = engine::SceneManager::Get().ActiveScene().FindComponents<T>(true);
        return found.empty() ? nullptr : found.front();
    }

    // Runs the window up to app time `at` and returns the picture, or null without GL.
    std::shared_ptr<engine::Texture> Shot(const std::string& name, double at) {
        engine::WindowedRunOptions o;
        o.window.width = 540;
        o.window.height = 960;
        o.screenshotPath = (shots / (name + ".png")).string();
        o.screenshotAt = {at};
        try {
            if (engine::RunWindowed(*app, o) != 0)
                return nullptr;
        } catch (const engine::PlatformError& e) {
            noGl = e.what();
            return nullptr;
        }
        return engine::Texture::Load(o.screenshotPath);
    }

    // Pixel at (x, y) from the top-left of a 540×960 picture (texture rows run bottom-up).
    static engine::Color At(const engine::Texture& t, int x, int y) {
        return t.GetPixel(x, t.Height() - 1 - y);
    }
    static bool Greenish(const engine::Color& c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; }

    fs::path dir;
    fs::path shots;
    std::unique_ptr<engine::App> app;
    std::string noGl;
};

TEST_F(ScreensWindowedTest, MenuCountdownAndGo) {
    StartLevel();
    engine::Node* start = engine::SceneManager::Get().ActiveScene().Find(
        "Level UI/Screens/Menu/Main Menu Screen/Bot Panel/Start Button");
    ASSERT_TRUE(start);
    auto menuShot = Shot("menu", app->SimulatedSeconds() + 1.0);
    if (!menuShot)
        GTEST_SKIP() << "no GL here: " << noGl;
    ASSERT_EQ(menuShot->Width(), 540);
    ASSERT_EQ(menuShot->Height(), 960);
    // The start button's face, low in the middle, above the ad banner.
    EXPECT_TRUE(Greenish(At(*menuShot, 150, 770)));

    start->GetComponent<engine::Button>()->Click();
    const double pressed = app->SimulatedSeconds();
    auto three = Shot("countdown", pressed + 0.65);
    ASSERT_TRUE(three);
    EXPECT_FALSE(Greenish(At(*three, 150, 770))) << "the start button has shrunk away";
    ASSERT_TRUE(Shot("go", pressed + 2.7 + 0.35));
}

TEST_F(ScreensWindowedTest, StageCompleteAndLeaderboard) {
    StartLevel();
    auto* leaderboard = Find<LeaderboardController>();
    ASSERT_TRUE(leaderboard);
    // Racers as if the race had ended with a few points and multipliers.
    int i = 0;
    for (UnitTraveledDataController* unit : UIDistanceTraveledController::GetUnitsSortedList()) {
        unit->PointsCollected(static_cast<float>(2 + i % 3));
        unit->SetBonusType(i % 4 == 1 ? 0 : 1 + i % 5);
        ++i;
    }
    ASSERT_GT(i, 0) << "the level spawned its racers";
    PlayerNameUpdateManager::OnPlayerNameChanged.Invoke(PlayerNameUpdateManager::kDefaultName);
    UIDistanceTraveledController::SortUnits();
    const double finish = app->SimulatedSeconds() + 0.1;
    engine::Tween::DelayedCall(0.1f,
                               [] { corvane::PubSubManager::Publish(PlayerOnFinishEvent{}); });

    auto panel = Shot("stage-complete", finish + 1.9);
    if (!panel)
        GTEST_SKIP() << "no GL here: " << noGl;
    // The band across the middle in its panel colour, left of the place number.
    const engine::Color band = At(*panel, 20, 560);
    EXPECT_NEAR(band.b, 0x55 / 255.0f, 0.08f);
    EXPECT_LT(band.r, 0.25f);

    auto board = Shot("leaderboard", finish + 4.5 + 3.2);
    ASSERT_TRUE(board);
    // The continue button, low on the panel.
    EXPECT_TRUE(Greenish(At(*board, 145, 812)));
    EXPECT_EQ(leaderboard->Rows().size(), static_cast<std::size_t>(i));
}

}  // namespace
}  // namespace velmora::test
