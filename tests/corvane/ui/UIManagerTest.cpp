#include "corvane/ui/UIManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "corvane/ui/IUIElementAnimationsState.h"
#include "corvane/ui/UIScreen.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"

namespace corvane {
namespace {

// Writes "<name> show" / "<name> hide" into a shared journal.
class RecordingElement : public engine::Component, public IUIElementAnimationsState {
  public:
    // The journal belongs to the fixture. Sharing one list is what lets a test see that the hides
    // of one screen come before the shows of the next.
    RecordingElement(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void ShowElement() override { journal->push_back(name + " show"); }
    void HideElement() override { journal->push_back(name + " hide"); }
    std::string name;
    std::vector<std::string>* journal;
};

class UIManagerTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        AudioManager::Initialize();
        app->Scenes().SetBuildList({{"Level", nullptr}});
        app->Scenes().LoadSceneImmediate(0);
    }

    // Elements become children named after themselves, so a test can find one by name, and they
    // are shown in the order given here.
    engine::Node* Screen(engine::Node& container, const std::string& name, GameState state,
                         const std::vector<std::string>& elements) {
        engine::Node* screen = container.CreateChild(name);
        screen->AddComponent<UIScreen>()->state = state;
        for (const auto& e : elements) {
            engine::Node* n = screen->CreateChild(e);
            n->AddComponent<RecordingElement>(e, &journal);
        }
        return screen;
    }

    // Menu (two elements, one below an inactive panel), Game (one), LevelComplete (none).
    UIManager* Build(bool duplicateMenu = false) {
        engine::Node* root = engine::Instantiate(
            [&](engine::Node& r) {
                engine::Node* container = r.CreateChild("Screens");
                menu = Screen(*container, "Menu Screen", GameState::Menu, {"Play"});
                engine::Node* panel = menu->CreateChild("Settings Panel");
                panel->SetActive(false);
                panel->CreateChild("Sound")->AddComponent<RecordingElement>("Sound", &journal);
                game = Screen(*container, "Game Screen", GameState::Game, {"Hud"});
                Screen(*container, "Complete Screen", GameState::LevelComplete, {});
                if (duplicateMenu)
                    spare = Screen(*container, "Spare Menu", GameState::Menu, {"Spare"});
                vibrationOff = r.CreateChild("Vibration Off");
                soundOff = r.CreateChild("Sound Off");
                r.AddComponent<UIManager>(UIManager::Refs{.screensContainer = container,
                                                          .turnedOffVibrationIcons = {vibrationOff},
                                                          .turnedOffSoundIcons = {soundOff}});
            },
            "UI");
        return root->GetComponent<UIManager>();
    }

    std::vector<std::string> journal;
    engine::Node* menu = nullptr;
    engine::Node* game = nullptr;
    engine::Node* spare = nullptr;
    engine::Node* vibrationOff = nullptr;
    engine::Node* soundOff = nullptr;
};

TEST_F(UIManagerTest, SetUpStartsFromNoStateWithEveryScreenOff) {
    // Set to Menu first, so that None afterwards shows the reset made by set-up.
    GameStateManager::SetCurrentState(GameState::Menu);
    UIManager* ui = Build();
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(game->ActiveSelf());
    EXPECT_EQ(ui->CurrentScreen(), nullptr);
    EXPECT_TRUE(journal.empty());
    // A screen without elements is bound to its state all the same.
    ASSERT_NE(ui->ScreenFor(GameState::LevelComplete), nullptr);
}

TEST_F(UIManagerTest, EachStateHidesTheLastScreenAndOpensItsOwn) {
    UIManager* ui = Build();
    GameStateManager::SetCurrentState(GameState::Menu);
    GameStateManager::SetCurrentState(GameState::Menu);  // not a change: no second opening
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"Play show", "Sound show"}));
    EXPECT_EQ(menu->GetComponent<UIScreen>()->ElementCount(), 2u);

    journal.clear();
    GameStateManager::SetCurrentState(GameState::Game);
    EXPECT_EQ(journal, (std::vector<std::string>{"Play hide", "Sound hide", "Hud show"}));
    EXPECT_TRUE(menu->ActiveSelf()) << "a hidden screen animates out but stays active";
    EXPECT_EQ(ui->CurrentScreen(), game->GetComponent<UIScreen>());

    journal.clear();
    GameStateManager::SetCurrentState(GameState::PreGame);  // no screen bound
    EXPECT_EQ(journal, (std::vector<std::string>{"Hud hide"}));
    // With no screen for PreGame, the last one is hidden but stays the current one.
    EXPECT_EQ(ui->CurrentScreen(), game->GetComponent<UIScreen>());

    journal.clear();
    // Game is still the current screen but already hidden, so this change must not hide it a
    // second time.
    GameStateManager::SetCurrentState(GameState::None);
    EXPECT_TRUE(journal.empty());
}

TEST_F(UIManagerTest, AScreenOpensTheElementsItHoldsAtFirstShowNotThoseOfLoad) {
    // Elements are found once at load for room; the first show must look again, so one
    // added to the hidden screen meanwhile is opened and one destroyed is not.
    Build();
    engine::Node* late = menu->CreateChild("Late");
    late->AddComponent<RecordingElement>("Late", &journal);
    // Destroyed at once, so Play is gone before the state changes and the screen looks for its
    // elements.
    app->Scenes().DestroyImmediate(menu->FindChild("Play"));
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_EQ(journal, (std::vector<std::string>{"Sound show", "Late show"}));
    // Two at load, less Play, plus Late.
    EXPECT_EQ(menu->GetComponent<UIScreen>()->ElementCount(), 2u);
}

TEST_F(UIManagerTest, OffIconsFollowTheVibrationAndSoundSwitches) {
    VibrationManager::SetCanVibrate(false);
    UIManager* ui = Build();
    EXPECT_TRUE(vibrationOff->ActiveSelf()) << "restored switch shows at set-up";
    EXPECT_FALSE(soundOff->ActiveSelf());

    // An icon marks the off position and is visible while its switch is off. Two clicks bring the
    // switch back to where it began, so both directions are checked.
    ui->OnToggleVibrationButtonClick();
    EXPECT_TRUE(VibrationManager::CanVibrate());
    EXPECT_FALSE(vibrationOff->ActiveSelf());
    ui->OnToggleVibrationButtonClick();
    EXPECT_FALSE(VibrationManager::CanVibrate());
    EXPECT_TRUE(vibrationOff->ActiveSelf());

    ui->OnToggleSoundButtonClick();
    EXPECT_TRUE(AudioManager::IsMuted());
    EXPECT_TRUE(soundOff->ActiveSelf());
    ui->OnToggleSoundButtonClick();
    EXPECT_FALSE(AudioManager::IsMuted());
    EXPECT_FALSE(soundOff->ActiveSelf());
}

TEST_F(UIManagerTest, DebugKeysRestartAndAddMoneyUntilTheManagerIsGone) {
    int restarts = 0;
    UIManager::RestartLevelAction() = [&] { ++restarts; };
    UIManager* ui = Build();
    // The starting balance is read and not assumed; one press of M then adds 50.
    const float before = GameCurrencyManager::CurrencyAmount();
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, engine::KeyCode::B);
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, engine::KeyCode::M);
    EXPECT_EQ(restarts, 1);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), before + 50.0f);

    // Unlike DestroyImmediate above, this is given a frame to take effect before the checks.
    engine::Destroy(&ui->GetNode());
    Frames(1);
    EXPECT_FALSE(InputManager::HasSubscribers(KeyEventType::KeyDown, engine::KeyCode::B));
    EXPECT_FALSE(InputManager::HasSubscribers(KeyEventType::KeyDown, engine::KeyCode::M));
    // Taken once the manager is gone and compared again after the state change, which must neither
    // add nor drop a listener.
    const std::size_t listeners = GameStateManager::OnGameStateChange().Count();
    EXPECT_EQ(VibrationManager::OnVibrationStateChange().Count(), 1u);  // the built-in one
    EXPECT_EQ(AudioManager::OnAudioStateChange().Count(), 1u);
    // The screens hung below the destroyed node, so a listener left behind would now reach for
    // elements that no longer exist.
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GameStateManager::OnGameStateChange().Count(), listeners);
}

TEST_F(UIManagerTest, RestartWithoutTheGamesActionOnlyWarns) {
    engine::LogCapture log;
    UIManager* ui = Build();
    // No restart action has been assigned in this test, so one click must give one warning and
    // otherwise do nothing.
    ui->OnRestartButtonClick();
    EXPECT_EQ(log.CountContaining("restart action"), 1u);
}

TEST_F(UIManagerTest, TwoScreensForOneStateAreReportedOnceAndTheFirstIsUsed) {
    engine::LogCapture log;
    const float before = GameCurrencyManager::CurrencyAmount();
    UIManager* ui = Build(/*duplicateMenu=*/true);
    // The message names both screens in hierarchy order, and the first one named is the one that
    // stays bound.
    EXPECT_EQ(log.CountContaining("\"Menu Screen\" and \"Spare Menu\""), 1u);
    // Losing the binding does not leave Spare Menu visible: set-up switches it off with the rest,
    // and it stays off when Menu opens.
    EXPECT_FALSE(spare->ActiveSelf());
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_EQ(ui->CurrentScreen(), menu->GetComponent<UIScreen>());
    EXPECT_EQ(journal, (std::vector<std::string>{"Play show", "Sound show"}));
    EXPECT_FALSE(spare->ActiveSelf());
    // The rest of the set-up ran.
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, engine::KeyCode::M);
    // M has an action only if set-up went on past the duplicate to the key subscriptions.
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), before + 50.0f);
}

}  // namespace
}  // namespace corvane
