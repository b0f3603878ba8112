// A real level scene's screens, headless: the menu's elements leave when the race starts,
// and the name typed on the menu becomes the player's name.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/ui/UIScreen.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/ui/animations/UIElementStateAnimations.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/hints/HoldToRunHint.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {
namespace {

using corvane::GameState;
using corvane::GameStateManager;

// Launches the game headless over the real level scenes and leaves it at the menu. Each test gets
// its own save directory, so it starts as a fresh install and sees nothing another test saved.
class LevelUiTest : public ::testing::Test {
  protected:
    LevelUiTest() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-levelui-XXXXXX").string();
        saveDir = mkdtemp(pattern.data());
        engine::AppConfig config;
        config.headless = true;
        config.saveDir = saveDir;
        app = std::make_unique<engine::App>(config);
        GameManagers::Launch(*app, LevelScenes::BuildList(app->Config().assetsDir));
        // Frames run until the menu state opens, with 600 as the cap so that a launch which never
        // gets there cannot hang. Reaching the cap raises no failure here.
        for (int i = 0; i < 600 && GameStateManager::CurrentState() != GameState::Menu; ++i)
            Frame();
    }
    ~LevelUiTest() override {
        // The app goes first, while the managers' static state still exists; the directory is
        // removed last, when no app is left to use it.
        app.reset();
        GameManagers::ResetStaticState();
        std::filesystem::remove_all(saveDir);
    }
    void Frame() { app->Tick(app->FrameStep()); }
    // Counts 60 frames to a second and drops any fraction of a frame, so 0.5 runs 30 frames.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0); ++i)
            Frame();
    }
    // Finds the screen by the state it belongs to, not by node name, and gives null when the
    // active scene has no menu screen.
    engine::Node* MenuScreen() {
        for (auto* screen : app->Scenes().ActiveScene().FindComponents<corvane::UIScreen>(true))
            if (screen->state == GameState::Menu)
                return &screen->GetNode();
        return nullptr;
    }

    std::string saveDir;
    std::unique_ptr<engine::App> app;
};

TEST_F(LevelUiTest, StartHidesEveryMenuElementAndTheCountdownStillShows) {
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    engine::Node* menu = MenuScreen();
    ASSERT_TRUE(menu);
    // The elements get a second to settle; the next loop expects each at its own initial scale,
    // which need not be 1.
    Seconds(1.0);
    const auto elements = menu->GetComponentsInChildren<UIElementStateAnimations>(true);
    ASSERT_GE(elements.size(), 5u);
    for (auto* e : elements)
        EXPECT_NEAR(e->GetNode().LocalScale().x, e->InitScale(), 1e-3f) << e->GetNode().Name();
    auto* timer = menu->GetComponentsInChildren<UITimerCountController>(true).front();
    ASSERT_TRUE(timer->CanStartTimerCount());
    // The state is read right after the click with no frame between, so the click itself has to
    // switch the game state.
    timer->clickButton.Get()->Click();
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
    // The same element pointers are read again after 72 frames, so they must outlive the hiding:
    // it may scale them to zero but not destroy them.
    Seconds(1.2);
    for (auto* e : elements)
        EXPECT_NEAR(e->GetNode().LocalScale().x, 0.0f, 1e-3f) << e->GetNode().Name();
    EXPECT_GT(timer->timerCountTransform->LocalScale().x, 0.1f) << "the countdown plays on";
}

TEST_F(LevelUiTest, TheNameTypedOnTheMenuBecomesThePlayersName) {
    engine::Node* menu = MenuScreen();
    ASSERT_TRUE(menu);
    auto fields = menu->GetComponentsInChildren<engine::InputField>(true);
    ASSERT_EQ(fields.size(), 1u);
    std::string heard;
    // The listener writes to a local by reference, so it is removed under the same key before the
    // test ends.
    PlayerNameUpdateManager::OnPlayerNameChanged.Add(
        engine::ListenerId::Keyed(this, 1), [&](const std::string& name) { heard = name; });
    fields.front()->Focus();
    // The spaces around the name show that trimming happens before the name is announced and
    // before it is saved: both must read "Zoe".
    fields.front()->SetText("  Zoe  ");
    fields.front()->Unfocus();
    PlayerNameUpdateManager::OnPlayerNameChanged.Remove(engine::ListenerId::Keyed(this, 1));
    EXPECT_EQ(heard, "Zoe");
    EXPECT_EQ(corvane::SaveManager::Load(SaveKeys::PlayerName, std::string()), "Zoe");
}

// Holds the pointer twice, once on the menu and once in a race, to show that only the second one
// finishes the hint. The scripted input takes its timestamps from unscaled time.
TEST_F(LevelUiTest, TheHoldToRunHintShowsUntilTheFirstHoldInARaceAndRemembersIt) {
    auto hints = app->Scenes().ActiveScene().FindComponents<HoldToRunHint>(true);
    ASSERT_EQ(hints.size(), 1u);
    HoldToRunHint* hint = hints.front();
    EXPECT_GT(hint->GetNode().LocalScale().x, 0.9f) << "a fresh install shows it";
    auto* input = engine::InputSystem::Current();
    input->Script().Press(engine::Time::UnscaledTime(), glm::vec2(270.0f, 500.0f));
    Seconds(0.3);
    input->Script().Release(engine::Time::UnscaledTime());
    // A few frames follow the release, so the whole touch has been processed before the hint is
    // asked whether it is done.
    Seconds(0.1);
    EXPECT_FALSE(hint->Done()) << "a touch on the menu is not a hold in a race";
    Seconds(1.0);
    auto* timer = MenuScreen()->GetComponentsInChildren<UITimerCountController>(true).front();
    timer->clickButton.Get()->Click();
    // Three seconds pass after the start click so that the next press falls within the race and
    // not at its very beginning.
    Seconds(3.0);
    input->Script().Press(engine::Time::UnscaledTime(), glm::vec2(270.0f, 300.0f));
    Seconds(0.5);
    EXPECT_TRUE(hint->Done());
    EXPECT_NEAR(hint->GetNode().LocalScale().x, 0.0f, 1e-3f);
    // The default is false, so this passes only if the hint really stored true under its key.
    EXPECT_TRUE(corvane::SaveManager::Load(HoldToRunHint::kSaveKey, false));
}

}  // namespace
}  // namespace velmora
