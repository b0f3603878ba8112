/*
 * Checks the currency balance: how writes are clamped, scaled and announced, when the balance
 * reaches storage, and how amounts become short texts. The fixture launches the manager with what
 * it depends on and records each announced amount and change. Persistence tests relaunch and read
 * the balance back, so the value seen then comes from the save and not from memory. The display
 * tests pass numbers to GetDisplayString with the shipped table, a table of one suffix, or an
 * empty one. A separate fixture at the end covers a settings file that must stop the launch.
 */
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

class GameCurrencyManagerTest : public testing::FrameworkTest {
  protected:
    GameCurrencyManagerTest() { Launch(); }
    // Calls the initialisers directly, without the sorting of CorvaneCore, so the order is kept by
    // hand: the currency manager is registered as depending on the other two. The listener is
    // added last, so changes holds only what happens after the launch.
    void Launch() {
        PubSubManager::Initialize();
        OfflineManager::Initialize();
        GameCurrencyManager::Initialize();
        GameCurrencyManager::OnGameCurrencyChange().Add(this, &GameCurrencyManagerTest::OnChange);
    }
    // Stands for closing and reopening the program. The old records are dropped, so a test sees
    // only the changes made since.
    void Relaunch() {
        Restart();
        changes.clear();
        Launch();
    }
    void OnChange(float amount, float change) { changes.push_back({amount, change}); }
    // There is no separate call for adding, so the delta is turned into an absolute write. The
    // manager compares that with the current balance to tell a gain from spending.
    void Add(float delta) {
        GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + delta);
    }
    std::vector<std::pair<float, float>> changes;
};

// Writing -5 over a balance of 30 stores 0 and reports -30, the change really applied, not -35.
// The session total follows the applied change too: 30 - 30 = 0.
TEST_F(GameCurrencyManagerTest, WritesClampAtZeroAndReportTheAppliedChange) {
    Add(30.0f);
    GameCurrencyManager::SetCurrencyAmount(-5.0f);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{30.0f, 30.0f}, {0.0f, -30.0f}}));
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0.0f);
}

// The balance goes from 100 to 120, since the gain of 10 is doubled, and then to 110, since the
// loss of 10 is not. The session total adds the same applied changes: 100 + 20 - 10 = 110.
TEST_F(GameCurrencyManagerTest, MultiplierScalesGainsButNotSpending) {
    Add(100.0f);
    GameCurrencyManager::SetCurrencyMultiplier(2.0f);
    changes.clear();
    Add(10.0f);
    Add(-10.0f);
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{120.0f, 20.0f}, {110.0f, -10.0f}}));
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 110.0f);
    GameCurrencyManager::ResetSessionCurrencyAmount();
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0.0f);
}

// Listeners must cope with a change of 0: an equal write is announced, not filtered out.
TEST_F(GameCurrencyManagerTest, WritingTheSameAmountStillNotifiesWithZero) {
    Add(5.0f);
    changes.clear();
    Add(0.0f);
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{5.0f, 0.0f}}));
}

TEST_F(GameCurrencyManagerTest, NothingIsSavedUntilTheAppGoesToTheBackground) {
    Add(42.0f);
    EXPECT_FALSE(SaveManager::Exists("CV_CA"));
    Relaunch();
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
}

TEST_F(GameCurrencyManagerTest, FocusLossPauseAndQuitEachSaveTheBalance) {
    // A plain function pointer is enough, as none of the lambdas captures anything; the app is
    // handed in at the call.
    struct Case {
        const char* label;
        void (*leave)(engine::App&);
    };
    const Case cases[] = {
        {"focus lost", [](engine::App& a) { a.applicationFocus.Invoke(false); }},
        {"paused", [](engine::App& a) { a.applicationPause.Invoke(true); }},
        {"quit", [](engine::App& a) { a.NotifyQuit(); }},
    };
    float expected = GameCurrencyManager::CurrencyAmount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Add(25.0f);
        // The save carries over from case to case, so the expected balance grows 25, 50, 75. A
        // case that failed to save would come back 25 short.
        expected += 25.0f;
        c.leave(*app);
        Relaunch();
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), expected);
        EXPECT_EQ(GameCurrencyManager::CurrencyMultiplier(), 1.0f);
    }
}

// Saving on focus loss must not count as the final save: quitting has to write again, or the 15
// earned in between would be lost.
TEST_F(GameCurrencyManagerTest, EarningsAfterAFocusLossAreSavedAgainOnQuit) {
    Add(10.0f);
    app->applicationFocus.Invoke(false);
    Add(15.0f);  // a desktop window keeps running unfocused
    app->NotifyQuit();
    Relaunch();
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 25.0f);
}

TEST_F(GameCurrencyManagerTest, ReturningDoesNotReloadTheBalance) {
    Add(10.0f);
    app->applicationPause.Invoke(true);
    // Replaces the stored value behind the manager's back. The balance in memory wins on return,
    // so 999 is not picked up.
    SaveManager::Save("CV_CA", 999.0f);
    app->applicationPause.Invoke(false);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 10.0f);
}

// Amounts from 1 up to the first suffix are rounded to whole numbers, so 2.5 gives "3". From the
// first suffix on, the quotient is cut to one decimal instead: 1290 / 1000 = 1.29 gives "1.2K",
// and 999999 gives "999.9K". The suffix is chosen before rounding, which is why 999.6 gives "1000"
// and not "1.0K".
TEST_F(GameCurrencyManagerTest, DisplayStringsFollowTheShippedTable) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},          {0.05f, "0"},      {0.55f, "0.6"},      {0.1f, "0.1"},
        {1.0f, "1"},          {2.5f, "3"},       {999.0f, "999"},     {999.6f, "1000"},
        {1000.0f, "1.0K"},    {1290.0f, "1.2K"}, {25000.0f, "25.0K"}, {999999.0f, "999.9K"},
        {1000000.0f, "1.0M"}, {2.5e9f, "2.5B"},  {-0.4f, "0"},        {-3.0f, "-3"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(number), text) << number;
        // DisplayString returns the text of the latest GetDisplayString call, so it has to be read
        // right after it.
        EXPECT_EQ(GameCurrencyManager::DisplayString(), text);
    }
}

// Binary floats sit just below many halves (0.35f is 0.3499999...); the rounding follows
// the number as written.
TEST_F(GameCurrencyManagerTest, DisplayedHalvesRoundAwayFromZero) {
    // The format is picked from the number before rounding, so 0.95 becomes "1.0" and keeps its
    // decimal. Negative amounts take the whole-number form even between -1 and 0: -0.5 gives "-1",
    // and -0.2 gives "0" without a minus sign.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.15f, "0.2"}, {0.35f, "0.4"}, {0.45f, "0.5"}, {0.65f, "0.7"},  {0.95f, "1.0"},
        {0.34f, "0.3"}, {0.5f, "0.5"},  {3.5f, "4"},    {10.5f, "11"},   {99.5f, "100"},
        {-2.5f, "-3"},  {-0.5f, "-1"},  {-0.2f, "0"},   {100.4f, "100"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(number), text) << number;
}

TEST_F(GameCurrencyManagerTest, NonFiniteWritesAreRefusedWithOneLine) {
    Add(40.0f);
    changes.clear();
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        // Created inside the loop, so each bad value has to produce its own single line.
        engine::LogCapture log;
        GameCurrencyManager::SetCurrencyAmount(bad);
        EXPECT_EQ(log.CountContaining("not a finite amount"), 1u);
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 40.0f);
    }
    // A finite write whose scaled gain overflows is refused the same way.
    GameCurrencyManager::SetCurrencyMultiplier(INFINITY);
    engine::LogCapture log;
    Add(10.0f);
    // Add writes 50, which is finite, but the gain of 10 times an infinite multiplier is not. The
    // check therefore has to look at the scaled result and not just at the argument.
    EXPECT_EQ(log.CountContaining("not a finite amount"), 1u);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 40.0f);
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 40.0f);
    EXPECT_TRUE(changes.empty()) << "a refused write announces nothing";
}

TEST_F(GameCurrencyManagerTest, StoredNonFiniteBalanceLoadsAsTheDefault) {
    for (const float stored : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(stored);
        // Planted before the relaunch and still there when the manager loads, because relaunching
        // does not itself save the balance.
        SaveManager::Save("CV_CA", stored);
        engine::LogCapture log;
        Relaunch();
        EXPECT_EQ(log.CountContaining("CV_CA"), 1u);
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(GameCurrencyManager::CurrencyAmount()),
                  "0");
    }
}

// The worked examples, with one suffix of amount A and no larger entry, at every magnitude
// from tens to quadrillions: a float of that size is not exact in its last digits, and the
// text must follow the number as written.
TEST_F(GameCurrencyManagerTest, DisplayExamplesHoldAtEveryMagnitude) {
    // Parses decimal text so that each value is the float nearest to the written number.
    // Multiplying by powers of ten could add rounding errors of its own.
    auto num = [](const std::string& text) { return std::stof(text); };
    for (int k = 1; k <= 15; ++k) {
        const std::string e = "e" + std::to_string(k);
        const float a = num("1" + e);
        SCOPED_TRACE("A = 1" + e);
        GameCurrencySettings table;
        table.currencyDisplaySettings.push_back({"S", a});
        GameCurrencyManager::SetSettings(table);
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(0.05f), "0");
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(0.55f), "0.6");
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(a), "1.0S");
        // The quotient is cut, not rounded: 1.29 gives "1.2S" here and 9.99 gives "9.9S" below.
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(num("1.29" + e)), "1.2S");
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(num("25" + e)), "25.0S");
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(num("2.5" + e)), "2.5S");
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(num("9.99" + e)), "9.9S");
        // Only where a float just below A still rounds to A.
        const float below = std::nextafter(a, 0.0f);
        // For 1e6 the next lower float is 999999.9375, which rounds to "1000000" and has no suffix
        // because it is below A. From 1e7 on the gap is at least 1, so the check is skipped there.
        if (a - below < 0.5f) {
            EXPECT_EQ(GameCurrencyManager::GetDisplayString(below),
                      std::to_string(static_cast<long long>(a)))
                << below;
        }
    }
}

TEST_F(GameCurrencyManagerTest, DisplayExamplesHoldForEveryShippedSuffix) {
    const std::vector<std::pair<std::string, std::string>> suffixes = {
        {"K", "e3"}, {"M", "e6"}, {"B", "e9"}, {"T", "e12"}};
    for (const auto& [suffix, e] : suffixes) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(std::stof("1" + e)), "1.0" + suffix);
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(std::stof("1.29" + e)), "1.2" + suffix);
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(std::stof("25" + e)), "25.0" + suffix);
        // 999 of a unit is still below the next one, so 999000 stays "999.0K" and does not turn
        // into a fraction of M.
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(std::stof("999" + e)), "999.0" + suffix);
    }
}

// With no entry to match, even an amount above 1000 is written as a whole number.
TEST_F(GameCurrencyManagerTest, EmptyTableFormatsWithoutSuffix) {
    GameCurrencyManager::SetSettings({});
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(1290.0f), "1290");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Kept apart from GameCurrencyManagerTest, whose constructor already launches the manager; here
// the settings file has to exist before the first launch.
class CurrencySettingsTest : public testing::FrameworkTest {};

TEST_F(CurrencySettingsTest, DisplayTableOutOfOrderStopsTheLaunchNamingTheEntry) {
    const auto assets = dir.Path() / "assets";
    std::filesystem::create_directories(assets / "Resources" / "Game Currency System");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an app reads it.
    std::ofstream(assets / "Resources" / "Game Currency System" / "Settings.json")
        << R"({"currencyDisplaySettings": [{"suffix": "M", "amount": 1000000},
                                           {"suffix": "K", "amount": 1000}]})";
    // Destroys the old app first. Assigning the new one directly would construct it while the old
    // one was still alive.
    app.reset();
    CorvaneCore::ResetStaticState();
    engine::AppConfig config;
    config.assetsDir = assets;
    app = std::make_unique<engine::App>(config);
    // Catches by hand instead of using EXPECT_THROW because the message is checked too. Amounts
    // must ascend, and 1000 after 1000000 breaks that at index 1, so the later entry is the one
    // named.
    try {
        GameCurrencyManager::Initialize();
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("currencyDisplaySettings[1].amount"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace corvane
