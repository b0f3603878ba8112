// A real level scene's screens, headless: the menu's elements leave when the race starts,
// the name typed on the menu becomes the player's name, Space and Enter press start, the
// steering stick follows the finger in the race, and the hold-to-run hint nudges an idle
// player and keeps out of the shop's way.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/ui/UIManager.h"
#include "corvane/ui/UIScreen.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "velmora/levels/LevelScenes.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/ui/animations/UIElementStateAnimations.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/hints/HoldToRunHint.h"
#include "velmora/ui/mainmenu/shop/ShopPanelController.h"
#include "velmora/ui/steering/SteeringStick.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerInputController.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {
namespace {

using corvane::GameState;
using corvane::GameStateManager;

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

    template <class T>
    T* Find() {
        auto found = app->Scenes().ActiveScene().FindComponents<T>(true);
        return found.empty() ? nullptr : found.front();
    }
    static bool PlayerReadsInput() {
        const PlayerController* player = PlayerController::Current();
        return player && player->InputController()->CanUpdateInput();
    }
    // Presses start on the menu and runs through the countdown.
    void StartRace() {
        auto* timer = MenuScreen()->GetComponentsInChildren<UITimerCountController>(true).front();
        for (int i = 0; i < 300 && !timer->CanStartTimerCount(); ++i)
            Frame();
        timer->clickButton.Get()->Click();
        for (int i = 0; i < 600 && !PlayerReadsInput(); ++i)
            Frame();
        ASSERT_TRUE(PlayerReadsInput()) << "the race is under way";
    }
    engine::InputSystem& In() { return *engine::InputSystem::Current(); }
    void Press(engine::KeyCode key) {
        In().KeyDown(key);
        Frame();
        In().KeyUp(key);
        Frame();
    }
    engine::InputField* NameField() {
        auto fields = MenuScreen()->GetComponentsInChildren<engine::InputField>(true);
        return fields.size() == 1 ? fields.front() : nullptr;
    }
    // The shop's buttons are pressed once they have slid in.
    void OpenShop(bool open) {
        auto* shop = Find<ShopPanelController>();
        ASSERT_TRUE(shop);
        for (int i = 0; i < 300 && open && !shop->CanOpenShop(); ++i)
            Frame();
        (open ? shop->shopOpenPanelButton : shop->shopClosePanelButton)->Click();
    }

    std::string saveDir;
    std::unique_ptr<engine::App> app;
};

// The stick as it is drawn: where its ring and knob sit and how opaque they are.
class SteeringStickTest : public LevelUiTest {
  protected:
    SteeringStickTest() : stick(Find<SteeringStick>()) {}
    float Alpha(const char* part) const {
        return stick->stick->GetNode().FindChild(part)->GetComponent<engine::Image>()->Alpha();
    }
    // Canvas units of a screen point (540×960 against the 1080×1920 reference).
    static glm::vec2 CanvasPoint(glm::vec2 pixels) { return pixels * 2.0f; }
    glm::vec2 Ring() const { return stick->stick->AnchoredPosition(); }
    glm::vec2 Knob() const { return stick->knob->AnchoredPosition(); }
    void ExpectHidden(const char* when) {
        EXPECT_EQ(stick->Visibility(), 0.0f) << when;
        for (const char* part : {"Halo", "Ring", "Knob"})
            EXPECT_EQ(Alpha(part), 0.0f) << part << " " << when;
    }

    SteeringStick* stick;
    const glm::vec2 anchor{200.0f, 300.0f};  // pixels, origin bottom-left
};

struct KnobCase {
    glm::vec2 screenHeights;  // the finger's offset from where it went down
    glm::vec2 knob;           // canvas units from the ring's centre (80 at full lock)
};
void PrintTo(const KnobCase& c, std::ostream* os) {
    *os << "drag (" << c.screenHeights.x << ", " << c.screenHeights.y << ")";
}

class SteeringStickKnobTest : public SteeringStickTest,
                              public ::testing::WithParamInterface<KnobCase> {};

TEST_P(SteeringStickKnobTest, RingSitsAtTheAnchorAndTheKnobFollowsUpToTheRingsEdge) {
    StartRace();
    ASSERT_EQ(stick->knobTravel, 80.0f);
    In().PointerDown(0, anchor);
    Frame();
    EXPECT_TRUE(stick->Steering());
    EXPECT_EQ(Ring(), CanvasPoint(anchor));
    EXPECT_EQ(Knob(), glm::vec2(0.0f)) << "straight in the frame the finger lands";
    In().PointerMove(0, anchor + GetParam().screenHeights * 960.0f);
    Seconds(0.3);
    EXPECT_EQ(Ring(), CanvasPoint(anchor)) << "the ring stays where the finger went down";
    EXPECT_NEAR(Knob().x, GetParam().knob.x, 0.01f);
    EXPECT_NEAR(Knob().y, GetParam().knob.y, 0.01f);
    EXPECT_FLOAT_EQ(stick->Visibility(), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Ring"), 0.6f);
    EXPECT_FLOAT_EQ(Alpha("Knob"), 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Drags, SteeringStickKnobTest,
                         ::testing::Values(KnobCase{{0.05f, 0.0f}, {20.0f, 0.0f}},
                                           KnobCase{{-0.1f, 0.0f}, {-40.0f, 0.0f}},
                                           KnobCase{{0.2f, 0.0f}, {80.0f, 0.0f}},
                                           KnobCase{{0.5f, 0.0f}, {80.0f, 0.0f}},
                                           KnobCase{{0.0f, -0.25f}, {0.0f, -80.0f}},
                                           // 0.25 long, held back along the drag
                                           KnobCase{{-0.15f, 0.2f}, {-48.0f, 64.0f}}));

TEST_F(SteeringStickTest, FadesOutAfterReleaseAndComesBackWhereTheNextTouchLands) {
    StartRace();
    In().PointerDown(0, anchor);
    Frame();
    EXPECT_GT(stick->Visibility(), 0.0f);
    EXPECT_LT(stick->Visibility(), 1.0f) << "it fades in";
    In().PointerMove(0, anchor + glm::vec2(96.0f, 0.0f));
    Seconds(0.3);
    In().PointerUp(0);
    Seconds(0.1);
    EXPECT_FALSE(stick->Steering());
    EXPECT_GT(stick->Visibility(), 0.3f);
    EXPECT_LT(stick->Visibility(), 0.9f);
    EXPECT_EQ(Ring(), CanvasPoint(anchor)) << "it fades where it was";
    Seconds(0.3);
    ExpectHidden("after the fade");

    const glm::vec2 next(400.0f, 150.0f);
    In().PointerDown(0, next);
    Seconds(0.2);
    EXPECT_EQ(Ring(), CanvasPoint(next));
    EXPECT_EQ(Knob(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(stick->Visibility(), 1.0f);
}

TEST_F(SteeringStickTest, TheKeysShowItLowOnTheScreenWithTheKnobLeaningByTheirSteering) {
    StartRace();
    In().KeyDown(engine::KeyCode::Space);
    In().KeyDown(engine::KeyCode::LeftArrow);
    Seconds(0.5);
    EXPECT_TRUE(stick->Steering());
    EXPECT_FLOAT_EQ(stick->Visibility(), 1.0f);
    EXPECT_NEAR(Ring().x, 540.0f, 0.01f);
    EXPECT_NEAR(Ring().y, 1920.0f * stick->keyboardSpot.y, 0.01f);
    EXPECT_LT(stick->keyboardSpot.y, 0.25f) << "below the racer";
    EXPECT_NEAR(Knob().x, -80.0f, 0.01f) << "full lock";
    In().KeyUp(engine::KeyCode::LeftArrow);
    Seconds(0.5);
    EXPECT_NEAR(Knob().x, 0.0f, 0.01f) << "the keys ease back to straight";
    In().KeyUp(engine::KeyCode::Space);
    Seconds(0.5);
    ExpectHidden("once the drive key is let go");
}

TEST_F(SteeringStickTest, ShowsOnlyInTheRace) {
    ExpectHidden("when built");
    In().PointerDown(0, anchor);
    In().PointerMove(0, anchor + glm::vec2(50.0f, 0.0f));
    Seconds(0.5);
    ExpectHidden("on the menu");
    In().PointerUp(0);
    Seconds(0.2);
    auto* timer = MenuScreen()->GetComponentsInChildren<UITimerCountController>(true).front();
    timer->clickButton.Get()->Click();
    In().PointerDown(0, anchor);
    Seconds(1.0);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Game);
    ASSERT_FALSE(PlayerReadsInput());
    ExpectHidden("during the countdown");
    for (int i = 0; i < 600 && !PlayerReadsInput(); ++i)
        Frame();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(stick->Visibility(), 1.0f) << "the finger held through the countdown";
    EXPECT_EQ(Ring(), CanvasPoint(anchor));
    GameStateManager::SetCurrentState(GameState::LevelComplete);
    Frame();
    ExpectHidden("over the results, with no fade");
}

TEST_F(SteeringStickTest, PausingHidesItAtOnce) {
    StartRace();
    In().PointerDown(0, anchor);
    Seconds(0.3);
    ASSERT_FLOAT_EQ(stick->Visibility(), 1.0f);
    app->SetPaused(true);
    Frame();
    ExpectHidden("while paused");
    app->SetPaused(false);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(stick->Visibility(), 1.0f);
}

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

// A player who has had the first showing: a hold in the race sends it away.
class HoldToRunNudgeTest : public LevelUiTest {
  protected:
    HoldToRunNudgeTest() : hint(Find<HoldToRunHint>()) {}
    void FirstHoldInARace() {
        StartRace();
        In().PointerDown(0, {270.0f, 300.0f});
        Seconds(0.5);
        In().PointerUp(0);
        Seconds(0.5);
        ASSERT_TRUE(hint->Done());
        ASSERT_NEAR(Scale(), 0.0f, 1e-3f);
        ASSERT_FALSE(PlayerController::Current()->IsMovingForward()) << "the racer stands";
    }
    float Scale() const { return hint->GetNode().LocalScale().x; }

    HoldToRunHint* hint;
};

struct IdleCase {
    const char* name;
    void (*hold)(engine::InputSystem&);  // what the player keeps doing, if anything
    bool nudges;
};
void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << c.name;
}

class HoldToRunIdleTest : public HoldToRunNudgeTest,
                          public ::testing::WithParamInterface<IdleCase> {};

TEST_P(HoldToRunIdleTest, ComesBackAfterThreeIdleSecondsOnlyWhenNothingIsTouched) {
    FirstHoldInARace();
    if (GetParam().hold)
        GetParam().hold(In());
    Seconds(2.5);  // a second since the release already passed
    EXPECT_FALSE(hint->Nudging()) << "not before the idle time";
    Seconds(1.0);
    EXPECT_EQ(hint->Nudging(), GetParam().nudges);
    Seconds(1.0);
    if (GetParam().nudges)
        EXPECT_GT(Scale(), 0.95f) << "shown and pulsing";
    else
        EXPECT_NEAR(Scale(), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HoldToRunIdleTest,
                         ::testing::Values(IdleCase{"Nothing", nullptr, true},
                                           IdleCase{"SteerKeyHeld",
                                                    [](engine::InputSystem& in) {
                                                        in.KeyDown(engine::KeyCode::A);
                                                    },
                                                    false},
                                           IdleCase{"FingerHeld",
                                                    [](engine::InputSystem& in) {
                                                        in.PointerDown(0, {100.0f, 200.0f});
                                                    },
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldToRunNudgeTest, ATouchSendsTheNudgeAwayAndTheIdleClockStartsAgain) {
    FirstHoldInARace();
    Seconds(3.0);
    ASSERT_TRUE(hint->Nudging());
    In().PointerDown(0, {270.0f, 300.0f});
    Seconds(0.4);
    EXPECT_FALSE(hint->Nudging());
    EXPECT_NEAR(Scale(), 0.0f, 1e-3f);
    In().PointerUp(0);
    Seconds(2.0);
    EXPECT_FALSE(hint->Nudging());
    Seconds(1.5);
    EXPECT_TRUE(hint->Nudging()) << "idle again for three seconds";
    EXPECT_TRUE(corvane::SaveManager::Load(HoldToRunHint::kSaveKey, false));
}

TEST_F(HoldToRunNudgeTest, NeverOutsideTheRace) {
    FirstHoldInARace();
    // The results: the racer is done with the course.
    GameStateManager::SetCurrentState(GameState::LevelComplete);
    Seconds(5.0);
    EXPECT_FALSE(hint->Nudging());
    EXPECT_NEAR(Scale(), 0.0f, 1e-3f);

    // The level again: the menu and the countdown are idle time that does not count.
    corvane::UIManager::RestartLevelAction()();
    for (int i = 0; i < 600 && GameStateManager::CurrentState() != GameState::Menu; ++i)
        Frame();
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    hint = Find<HoldToRunHint>();
    ASSERT_TRUE(hint->Done()) << "the first showing stays once per install";
    Seconds(5.0);
    EXPECT_NEAR(Scale(), 0.0f, 1e-3f) << "not on the menu";
    auto* timer = MenuScreen()->GetComponentsInChildren<UITimerCountController>(true).front();
    timer->clickButton.Get()->Click();
    Seconds(2.5);
    EXPECT_FALSE(PlayerReadsInput());
    EXPECT_NEAR(Scale(), 0.0f, 1e-3f) << "not in the countdown";
    for (int i = 0; i < 600 && !PlayerReadsInput(); ++i)
        Frame();
    Seconds(2.5);
    EXPECT_FALSE(hint->Nudging()) << "the clock starts with the race";
    Seconds(1.0);
    EXPECT_TRUE(hint->Nudging());
}

TEST_F(LevelUiTest, TheNameFieldStartsEmptyUnderADimPlaceholderSoTypingStartsAName) {
    engine::InputField* field = NameField();
    ASSERT_TRUE(field);
    engine::Text* hint = field->placeholder.Get();
    ASSERT_TRUE(hint);
    EXPECT_EQ(field->GetText(), "") << "the default is not text to type after";
    EXPECT_TRUE(hint->Enabled());
    EXPECT_EQ(hint->GetText(), PlayerNameUpdateManager::kDefaultName);
    EXPECT_LT(hint->Alpha(), field->textComponent.Get()->Alpha()) << "dimmer than typed text";
    EXPECT_EQ(PlayerNameUpdateManager::PlayerName(), PlayerNameUpdateManager::kDefaultName)
        << "and the racer still has a name";

    field->Focus();
    In().TextInput("Bo");
    Seconds(0.1);
    EXPECT_EQ(field->GetText(), "Bo");
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(PlayerNameUpdateManager::PlayerName(), "Bo");

    // Emptied again: the name stays, and the placeholder shows the name raced under.
    field->Focus();
    field->SetText("");
    field->Unfocus();
    EXPECT_EQ(PlayerNameUpdateManager::PlayerName(), "Bo");
    EXPECT_TRUE(hint->Enabled());
    EXPECT_EQ(hint->GetText(), "Bo");
}

class MenuStartKeyTest : public LevelUiTest,
                         public ::testing::WithParamInterface<engine::KeyCode> {};

TEST_P(MenuStartKeyTest, PressesStartOnTheMenu) {
    Seconds(1.0);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    Press(GetParam());
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuStartKeyTest,
                         ::testing::Values(engine::KeyCode::Space, engine::KeyCode::Return,
                                           engine::KeyCode::KeypadEnter));

// While the name is typed, Space is a letter and the Enter that ends the typing only
// confirms the name; the next Enter starts.
TEST_F(LevelUiTest, TheKeysTypeIntoTheNameFieldWhileItIsFocused) {
    Seconds(1.0);
    engine::InputField* field = NameField();
    ASSERT_TRUE(field);
    field->Focus();
    In().TextInput("Al");
    Frame();
    In().KeyDown(engine::KeyCode::Space);
    In().TextInput(" ");
    Frame();
    In().KeyUp(engine::KeyCode::Space);
    In().TextInput("Bo");
    Frame();
    EXPECT_EQ(field->GetText(), "Al Bo");
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(PlayerNameUpdateManager::PlayerName(), "Al Bo");
    Seconds(0.2);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu) << "Enter only confirmed";
    Press(engine::KeyCode::Return);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
}

TEST_F(LevelUiTest, TheKeysDoNotStartWhileTheShopIsOpen) {
    OpenShop(true);
    Seconds(1.5);
    Press(engine::KeyCode::Space);
    Press(engine::KeyCode::Return);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    OpenShop(false);
    Seconds(1.5);
    Press(engine::KeyCode::Space);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
}

TEST_F(LevelUiTest, TheHoldToRunHintHidesWhileTheShopIsOpen) {
    HoldToRunHint* hint = Find<HoldToRunHint>();
    ASSERT_TRUE(hint);
    Seconds(0.5);
    ASSERT_GT(hint->GetNode().LocalScale().x, 0.9f) << "a fresh install shows it";
    OpenShop(true);
    Seconds(0.5);
    EXPECT_NEAR(hint->GetNode().LocalScale().x, 0.0f, 1e-3f);
    Seconds(2.0);
    EXPECT_NEAR(hint->GetNode().LocalScale().x, 0.0f, 1e-3f) << "for as long as it is open";
    OpenShop(false);
    Seconds(1.5);
    EXPECT_GT(hint->GetNode().LocalScale().x, 0.9f) << "back, pulsing";
    EXPECT_FALSE(hint->Done());
}

}  // namespace
}  // namespace velmora
