// A run with window input and uneven frames, recorded and played back headless in a new
// app: the player ends where the recording left it, to the bit. The debug console's
// "Save Replay" writes the same kind of file mid-run.
#include "velmora/game/ReplaySession.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "velmora/game/LaunchOptions.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// What two runs are compared by. All of it is compared exactly, so the smallest drift in playback
// shows.
struct Outcome {
    glm::vec3 player{0.0f};
    std::int64_t frames = 0;
    double gameTime = 0.0;
};

// Holds one game at a time and can start another after Stop, so a test can record in one app and
// play back in a fresh one. The save folders sit side by side under the same temporary directory.
class ReplaySessionTest : public ::testing::Test {
  protected:
    ReplaySessionTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-session-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        options.headless = true;
        options.seed = 11;
    }
    ~ReplaySessionTest() override {
        Stop();
        fs::remove_all(dir);
    }
    // Without a playback the session records, with one it replays. The order matters: the managers
    // need the app, the session needs its scenes and assets folder, and the level run begins last
    // so that the session is there from its first frame.
    void Start(const std::string& saveName, std::optional<Replay> playback) {
        engine::AppConfig config;
        config.headless = true;
        config.seed = options.seed;
        config.saveDir = dir / saveName;  // each run from an empty save
        app = std::make_unique<engine::App>(config);
        GameManagers::Launch(*app, LevelScenes::BuildList(app->Config().assetsDir));
        session = std::make_unique<ReplaySession>(*app, options, app->Config().assetsDir,
                                                  std::move(playback));
        LevelRun::Begin(*app, options);
    }
    void Stop() {
        // The session was built on the app, and LevelRun::End comes while the app still exists, so
        // the app goes after both and the static state last. A second call finds no app and skips
        // End, which happens when a test has stopped already and the destructor stops again.
        session.reset();
        if (app)
            LevelRun::End();
        app.reset();
        GameManagers::ResetStaticState();
    }
    engine::InputSystem& In() { return *app->GetSystem<engine::InputSystem>(); }
    // Frames of uneven length, as a window's are.
    void Frames(int n) {
        static const float kSteps[] = {1.0f / 60.0f, 0.0213f, 1.0f / 30.0f, 0.0119f};
        // Picks the step by the app's own frame count, so the pattern carries on from one call to
        // the next. Four frames take about 0.083 s.
        for (int i = 0; i < n; ++i)
            app->Tick(kSteps[app->Frames() % 4]);
    }
    template <class F>
    void External(F&& f) {
        // Closes each batch of input before the next tick, so events fall between frames as they
        // do with a window.
        In().BeginExternal();
        f(In());
        In().EndExternal();
    }
    template <class T>
    T* Find() {
        auto found = app->Scenes().ActiveScene().FindComponents<T>(true);
        return found.empty() ? nullptr : found.front();
    }
    Outcome Now() {
        // A missing player gives -1 on each axis, which can't be mistaken for one standing at the
        // origin.
        auto* player = Find<PlayerController>();
        return {player ? player->GetNode().Position() : glm::vec3(-1.0f), app->Frames(),
                engine::Time::TimeSinceStart()};
    }

    fs::path dir;
    LaunchOptions options;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<ReplaySession> session;
};

TEST_F(ReplaySessionTest, WindowInputAndUnevenFramesPlayBackToTheSameRun) {
    Start("record", std::nullopt);
    // Sent as input so that it becomes part of the recording. It comes first because the tap below
    // is aimed by the button's corners on this screen.
    External([](engine::InputSystem& in) { in.SetScreenSize(450, 800); });
    // Gives up after 900 frames instead of hanging; the assertions that follow then report what is
    // missing.
    for (int i = 0;
         i < 900 && corvane::GameStateManager::CurrentState() != corvane::GameState::Menu; ++i)
        Frames(1);
    Frames(40);
    auto* timer = Find<UITimerCountController>();
    ASSERT_TRUE(timer && timer->clickButton);
    const auto corners =
        timer->clickButton->GetNode().GetComponent<engine::RectTransform>()->ScreenCorners();
    // Halfway between two opposite corners is the middle of the button: (100, 200) and (300, 260)
    // give (200, 230).
    const glm::vec2 start = (corners[0] + corners[2]) * 0.5f;
    External([&](engine::InputSystem& in) { in.PointerDown(0, start); });
    // Keeps the press and the release in different frames, as a real tap would be.
    Frames(2);
    External([&](engine::InputSystem& in) { in.PointerUp(0, start); });
    // Fifty rounds of the four steps, about 4.2 s of game time.
    Frames(200);  // the countdown
    ASSERT_EQ(corvane::GameStateManager::CurrentState(), corvane::GameState::Game);
    External([](engine::InputSystem& in) { in.KeyDown(engine::KeyCode::Space); });
    Frames(60);
    External([](engine::InputSystem& in) { in.KeyDown(engine::KeyCode::RightArrow); });
    Frames(20);
    External([](engine::InputSystem& in) {
        in.KeyUp(engine::KeyCode::RightArrow);
        in.KeyDown(engine::KeyCode::Escape);  // pause for a while
    });
    Frames(30);
    External([](engine::InputSystem& in) {
        // Without the release the key would merely stay down; this makes it a second press.
        in.KeyUp(engine::KeyCode::Escape);
        in.KeyDown(engine::KeyCode::Escape);
    });
    Frames(3);
    External([](engine::InputSystem& in) { in.KeyUp(engine::KeyCode::Escape); });
    Frames(60);

    // No frame runs between this save and the recording taken below, which is why the two can be
    // compared by size at the end.
    ASSERT_TRUE(corvane::DebugConsole::InvokeAction("Save Replay"));
    const fs::path saved = dir / "record" / "replays";
    ASSERT_TRUE(fs::is_directory(saved));
    ASSERT_EQ(std::distance(fs::directory_iterator(saved), fs::directory_iterator()), 1);
    // Taking the first entry is enough only because the folder was just shown to hold exactly one.
    const fs::path consoleFile = fs::directory_iterator(saved)->path();

    // Both must be taken before Stop, which destroys the app and the session they come from.
    const Outcome recorded = Now();
    const Replay replay = session->Recorded(LevelRun::Levels());
    const fs::path file = dir / "run.json";
    ReplayFile::Write(file, replay);
    Stop();
    // The script above sends ten events: the screen size, two for the pointer and seven for the
    // keys.
    ASSERT_GT(replay.events.size(), 8u);

    const std::string hash = ReplayFile::AssetsHash(VELMORA_DEFAULT_ASSETS_DIR);
    Start("replay", ReplayFile::Read(file, hash));
    session->RunHeadless();
    const Outcome replayed = Now();
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.gameTime, recorded.gameTime);
    EXPECT_EQ(replayed.player, recorded.player) << "the player ran and steered the same";
    Stop();

    // The console's file is a whole replay of the run up to where it was saved.
    const Replay early = ReplayFile::Read(consoleFile, hash);
    EXPECT_EQ(early.steps.size(), replay.steps.size());
    EXPECT_EQ(early.events.size(), replay.events.size());

    // Without the window's input the same frames make another run: the input mattered.
    Replay silent = ReplayFile::Read(file, hash);
    silent.events.clear();
    Start("silent", silent);
    session->RunHeadless();
    EXPECT_NE(Now().player, recorded.player);
}

}  // namespace
}  // namespace velmora
