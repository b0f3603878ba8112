#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/debug/DebugConsoleDefaults.h"
#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Log.h"

namespace corvane {
namespace {

class DebugConsoleTest : public testing::FrameworkTest {};

TEST_F(DebugConsoleTest, VariablesCallBackOnlyWhenTheirValueChanges) {
    std::vector<int> seen;
    DebugConsole::AddVariable("Speed", 3, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(DebugConsole::GetVariable("Speed"), 3);
    // The result says whether the name is known, not whether the value changed: setting 3 over 3
    // returns true but leaves seen empty.
    EXPECT_TRUE(DebugConsole::SetVariable("Speed", 3));
    EXPECT_TRUE(DebugConsole::SetVariable("Speed", 5));
    EXPECT_TRUE(DebugConsole::SetVariable("Speed", -1));
    EXPECT_EQ(seen, (std::vector<int>{5, -1}));
    EXPECT_FALSE(DebugConsole::SetVariable("Nope", 1));
    EXPECT_FALSE(DebugConsole::GetVariable("Nope"));
}

TEST_F(DebugConsoleTest, ActionsRunByNameAndASecondOneReplacesTheFirst) {
    int a = 0, b = 0;
    DebugConsole::AddAction("Go", [&] { ++a; });
    DebugConsole::AddAction("Go", [&] { ++b; });
    EXPECT_TRUE(DebugConsole::InvokeAction("Go"));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(DebugConsole::Actions().size(), 1u);
    EXPECT_FALSE(DebugConsole::InvokeAction("Stop"));
}

TEST_F(DebugConsoleTest, KeepsTheLatestLogLines) {
    // Must come before the Info call, since only lines logged after the capture reach the console.
    DebugConsole::CaptureAppLog();
    engine::Log::Info("console sees this {}", 1);
    ASSERT_FALSE(DebugConsole::LogLines().empty());
    EXPECT_EQ(DebugConsole::LogLines().back().text, "console sees this 1");
    for (std::size_t i = 0; i < DebugConsole::kMaxLogLines + 10; ++i)
        DebugConsole::AddLogLine(2, "line " + std::to_string(i));
    EXPECT_EQ(DebugConsole::LogLines().size(), DebugConsole::kMaxLogLines);
    EXPECT_EQ(DebugConsole::LogLines().front().text, "line 10");
}

class DebugConsoleDefaultsTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        // Launched first so that the money variable has a currency manager to add to.
        GameCurrencyManager::Initialize();
        DebugConsoleDefaults::Initialize();
    }
};

TEST_F(DebugConsoleDefaultsTest, MoneyAmountAddsItsValueToTheCurrency) {
    GameCurrencyManager::SetCurrencyAmount(40.0f);
    DebugConsole::SetVariable(DebugConsoleDefaults::MoneyAmountVariable, 100);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 140.0f);
    DebugConsole::SetVariable(DebugConsoleDefaults::MoneyAmountVariable, 150);
    // The whole new value is added, not the step from 100 to 150: 140 + 150 = 290. Setting 150
    // again would add nothing, because the callback runs only on a change.
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 290.0f);
}

TEST_F(DebugConsoleDefaultsTest, LevelGoesToTheGamesPublisher) {
    std::vector<int> levels;
    DebugConsoleDefaults::SetLevelPublisher([&](int l) { levels.push_back(l); });
    DebugConsole::SetVariable(DebugConsoleDefaults::LevelVariable, 3);
    EXPECT_EQ(levels, (std::vector<int>{3}));
    DebugConsoleDefaults::SetLevelPublisher(nullptr);
    // 4 differs from the stored 3, so the callback does run and has to cope with an empty
    // publisher.
    EXPECT_NO_THROW(DebugConsole::SetVariable(DebugConsoleDefaults::LevelVariable, 4));
}

TEST_F(DebugConsoleDefaultsTest, ResetDeletesTheWholeSave) {
    SaveManager::Save("CV_CA", 12.0f);
    // A key that does not belong to the currency, to show that the reset clears everything and not
    // just the framework's own values.
    SaveManager::Save("PlayerName", std::string("Ada"));
    ASSERT_TRUE(DebugConsole::InvokeAction("Reset Game (Restart Required)"));
    EXPECT_FALSE(SaveManager::Exists("CV_CA"));
    EXPECT_FALSE(SaveManager::Exists("PlayerName"));
    Restart();
    EXPECT_FALSE(SaveManager::Exists("PlayerName")) << "gone from disk too";
}

TEST_F(DebugConsoleDefaultsTest, ResetStaysResetWhenTheAppQuitsOrPausesBeforeTheRestart) {
    OfflineManager::Initialize();
    GameCurrencyManager::SetCurrencyAmount(75.0f);
    app->applicationPause.Invoke(true);
    ASSERT_EQ(SaveManager::Load("CV_CA", 0.0), 75.0);
    app->applicationPause.Invoke(false);
    ASSERT_TRUE(DebugConsole::InvokeAction(DebugConsoleDefaults::ResetGameAction));
    app->applicationPause.Invoke(true);
    app->NotifyQuit();
    EXPECT_FALSE(SaveManager::Exists("CV_CA"));
    Restart();
    GameCurrencyManager::Initialize();
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
}

TEST_F(DebugConsoleDefaultsTest, LaunchRegistersTheDefaultsAndTheDeviceServices) {
    // SetUp has already launched two managers by hand; restarting lets CorvaneCore do the whole
    // launch itself.
    Restart();
    CorvaneCore::Initialize();
    const auto& launched = CorvaneCore::LaunchedManagers();
    for (const char* name :
         {"VibrationManager", "GraphicsManager", "DebugConsoleDefaults", "AudioManager"})
        EXPECT_NE(std::find(launched.begin(), launched.end(), name), launched.end()) << name;
    // The two variables are the money amount and the level, and the one action is the reset.
    EXPECT_EQ(DebugConsole::Variables().size(), 2u);
    EXPECT_EQ(DebugConsole::Actions().size(), 1u);
}

}  // namespace
}  // namespace corvane
