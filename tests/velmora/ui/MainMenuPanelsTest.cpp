#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/prefabs/MainMenuScreenPrefab.h"
#include "velmora/ui/UiFixture.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"
#include "velmora/ui/mainmenu/StageInfoPanel.h"

namespace velmora::test {
namespace {

using corvane::GameCurrencyManager;

class MainMenuPanelsTest : public UiFixture {
  protected:
    MainMenuScreen Menu() { return MainMenuScreenPrefab::Build(*canvas); }
    // Reads x alone to stand for the whole scale, which is enough to tell a pulsing node (below 1)
    // from one at rest (exactly 1).
    static float Scale(const engine::Node* n) { return n->LocalScale().x; }
};

TEST_F(MainMenuPanelsTest, CounterShowsTheBalanceFromCreationOn) {
    GameCurrencyManager::SetCurrencyAmount(1290.0f);
    MainMenuScreen menu = Menu();
    EXPECT_EQ(menu.currency->currencyText->GetText(),
              GameCurrencyManager::GetDisplayString(1290.0f));
    // No frame runs between this change and the check, so the text has to be updated inside the
    // currency notification itself.
    GameCurrencyManager::SetCurrencyAmount(1290.0f + 48.0f);
    EXPECT_EQ(menu.currency->currencyText->GetText(),
              GameCurrencyManager::GetDisplayString(1338.0f))
        << "jumps to the new amount at once";
}

TEST_F(MainMenuPanelsTest, ChangeDuringAPulseRestartsItFromOne) {
    MainMenuScreen menu = Menu();
    engine::Node* counter = menu.currency->panelTransform;
    // At every moment of a running pulse: shrinking, at its smallest, and on its way back.
    for (const double offset : {0.03, 0.06, 0.1, 0.12}) {
        SCOPED_TRACE(offset);
        // Adding to the current balance makes each step of the loop a real change, whatever the
        // earlier rounds left behind.
        GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + 5.0f);
        Run(offset);
        EXPECT_LT(Scale(counter), 1.0f) << "pulsing";
        // This second change lands in the middle of the first pulse. Scale is read before any
        // frame runs, so a pulse continuing from its shrunken size would fail the next check.
        GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + 5.0f);
        EXPECT_FLOAT_EQ(Scale(counter), 1.0f) << "a new pulse starts from 1";
        Run(0.06);
        EXPECT_LT(Scale(counter), 1.0f);
        // With the 0.06 above this makes 0.36 seconds since the restart, enough for the new pulse
        // to finish and leave the scale at 1 for the next round.
        Run(0.3);
        EXPECT_FLOAT_EQ(Scale(counter), 1.0f) << "and ends there";
    }
}

TEST_F(MainMenuPanelsTest, NotificationBelowTheStoredBalanceShowsTheStoredOne) {
    GameCurrencyManager::SetCurrencyAmount(30.0f);
    MainMenuScreen menu = Menu();
    // Invoking the event by hand leaves the stored balance at 30. The counter shows the larger of
    // the two amounts: 5 is below 30, so 30 stays, while 45 further down is above it and is shown.
    GameCurrencyManager::OnGameCurrencyChange().Invoke(5.0f, -25.0f);
    EXPECT_EQ(menu.currency->currencyText->GetText(), "30");
    EXPECT_FLOAT_EQ(menu.currency->CurrPrintCurrency(), 30.0f);
    GameCurrencyManager::OnGameCurrencyChange().Invoke(45.0f, 15.0f);
    EXPECT_EQ(menu.currency->currencyText->GetText(), "45");
}

TEST_F(MainMenuPanelsTest, CounterStopsListeningWhenDestroyed) {
    const std::size_t before = GameCurrencyManager::OnGameCurrencyChange().Count();
    MainMenuScreen menu = Menu();
    // The counter, the shop's icon and the shop's goal line.
    EXPECT_EQ(GameCurrencyManager::OnGameCurrencyChange().Count(), before + 3);
    engine::SceneManager::Get().Destroy(menu.root);
    Frames(1);
    EXPECT_EQ(GameCurrencyManager::OnGameCurrencyChange().Count(), before);
    GameCurrencyManager::SetCurrencyAmount(10.0f);  // would reach a freed counter
}

TEST_F(MainMenuPanelsTest, BottomPanelLocksAtHideAndUnlocksOnlyWhenAShowHasFinished) {
    MainMenuScreen menu = Menu();
    Run(0.6);
    auto* rect = menu.botPanel->GetNode().GetComponent<engine::RectTransform>();
    // The hidden position is one full panel height below the shown position at y 0.
    EXPECT_FLOAT_EQ(menu.botPanel->HideYPosition(), -rect->Size().y);
    EXPECT_LT(menu.botPanel->HideYPosition(), 0.0f);
    auto interactable = [&] {
        // Each call also checks that the start button and the name field are locked or unlocked
        // together.
        EXPECT_EQ(menu.startButton->interactable, menu.playerNameInputField->interactable);
        return menu.startButton->interactable;
    };
    ASSERT_TRUE(interactable());

    menu.botPanel->HidePanel();
    EXPECT_FALSE(interactable()) << "locked at once";
    Run(0.4);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, menu.botPanel->HideYPosition());

    menu.botPanel->ShowPanel();
    Run(0.9);
    EXPECT_TRUE(interactable());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0.0f);

    // The shop closes while the hide is still sliding: the show takes over.
    menu.botPanel->HidePanel();
    // A quarter of the 0.4 seconds allowed for a full hide above, so the panel is still on its way
    // down when the show begins.
    Run(0.1);
    const double showAt = Now();
    menu.botPanel->ShowPanel();
    // Times count from the ShowPanel call: still locked at 0.45 and 0.75, unlocked by 0.85. An
    // unlock triggered by the interrupted hide or by the start of the slide would show up at the
    // first two.
    RunTo(showAt + 0.45);
    EXPECT_FALSE(interactable()) << "waiting out the show's delay";
    RunTo(showAt + 0.75);
    EXPECT_FALSE(interactable()) << "still sliding";
    RunTo(showAt + 0.85);
    EXPECT_TRUE(interactable());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0.0f);
}

TEST_F(MainMenuPanelsTest, StageLabelShowsTheStageOfItsCreation) {
    LoadLevelManager::LevelDone();  // stage 2
    MainMenuScreen menu = Menu();
    EXPECT_EQ(menu.stageInfo->stageText->GetText(), "Stage 2");
    LoadLevelManager::LevelDone();
    // Half a second passes so that a late refresh would be caught as well. The manager is at stage
    // 3 by now, but the label keeps the 2 it read when it was built.
    Run(0.5);
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 3);
    EXPECT_EQ(menu.stageInfo->stageText->GetText(), "Stage 2");
}

}  // namespace
}  // namespace velmora::test
