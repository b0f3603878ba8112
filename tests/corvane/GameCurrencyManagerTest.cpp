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
    void Launch() {
        PubSubManager::Initialize();
        OfflineManager::Initialize();
        GameCurrencyManager::Initialize();
        GameCurrencyManager::OnGameCurrencyChange().Add(this, &GameCurrencyManagerTest::OnChange);
    }
    void Relaunch() {
        Restart();
        changes.clear();
        Launch();
    }
    void OnChange(Coins amount, Coins change) { changes.push_back({amount, change}); }
    void Add(Coins delta) {
        GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + delta);
    }
    std::vector<std::pair<Coins, Coins>> changes;
};

TEST_F(GameCurrencyManagerTest, WritesClampAtZeroAndReportTheAppliedChange) {
    Add(30);
    GameCurrencyManager::SetCurrencyAmount(-5.0f);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0);
    EXPECT_EQ(changes, (std::vector<std::pair<Coins, Coins>>{{30, 30}, {0, -30}}));
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0);
}

TEST_F(GameCurrencyManagerTest, MultiplierScalesGainsButNotSpending) {
    Add(100);
    GameCurrencyManager::SetCurrencyMultiplier(2.0f);
    changes.clear();
    Add(10);
    Add(-10);
    EXPECT_EQ(changes, (std::vector<std::pair<Coins, Coins>>{{120, 20}, {110, -10}}));
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 110);
    GameCurrencyManager::ResetSessionCurrencyAmount();
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0);
    // A scaled gain is rounded to whole coins, halves away from zero.
    GameCurrencyManager::SetCurrencyMultiplier(1.5f);
    Add(3);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 115);
}

TEST_F(GameCurrencyManagerTest, WritingTheSameAmountStillNotifiesWithZero) {
    Add(5);
    changes.clear();
    Add(0);
    EXPECT_EQ(changes, (std::vector<std::pair<Coins, Coins>>{{5, 0}}));
}

TEST_F(GameCurrencyManagerTest, NothingIsSavedUntilTheAppGoesToTheBackground) {
    Add(42);
    EXPECT_FALSE(SaveManager::Exists("CV_CA"));
    Relaunch();
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0);
}

TEST_F(GameCurrencyManagerTest, FocusLossPauseAndQuitEachSaveTheBalance) {
    struct Case {
        const char* label;
        void (*leave)(engine::App&);
    };
    const Case cases[] = {
        {"focus lost", [](engine::App& a) { a.applicationFocus.Invoke(false); }},
        {"paused", [](engine::App& a) { a.applicationPause.Invoke(true); }},
        {"quit", [](engine::App& a) { a.NotifyQuit(); }},
    };
    Coins expected = GameCurrencyManager::CurrencyAmount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Add(25);
        expected += 25;
        c.leave(*app);
        Relaunch();
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), expected);
        EXPECT_EQ(GameCurrencyManager::CurrencyMultiplier(), 1.0f);
    }
}

TEST_F(GameCurrencyManagerTest, EarningsAfterAFocusLossAreSavedAgainOnQuit) {
    Add(10);
    app->applicationFocus.Invoke(false);
    Add(15);  // a desktop window keeps running unfocused
    app->NotifyQuit();
    Relaunch();
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 25);
}

TEST_F(GameCurrencyManagerTest, ReturningDoesNotReloadTheBalance) {
    Add(10);
    app->applicationPause.Invoke(true);
    SaveManager::Save("CV_CA", 999.0);
    app->applicationPause.Invoke(false);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 10);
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
    Add(40);
    changes.clear();
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        GameCurrencyManager::SetCurrencyAmount(bad);
        EXPECT_EQ(log.CountContaining("not a finite amount"), 1u);
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 40);
    }
    // A finite write whose scaled gain overflows is refused the same way.
    GameCurrencyManager::SetCurrencyMultiplier(INFINITY);
    engine::LogCapture log;
    Add(10);
    EXPECT_EQ(log.CountContaining("not a finite amount"), 1u);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 40);
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 40);
    EXPECT_TRUE(changes.empty()) << "a refused write announces nothing";
}

TEST_F(GameCurrencyManagerTest, StoredNonFiniteBalanceLoadsAsTheDefault) {
    for (const float stored : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(stored);
        SaveManager::Save("CV_CA", stored);
        engine::LogCapture log;
        Relaunch();
        EXPECT_EQ(log.CountContaining("CV_CA"), 1u);
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0);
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

// Every coin counts at any balance the display can show: a float balance lost single coins
// above 2^24 (at 1.5e9 a 300-coin purchase took 256).
TEST_F(GameCurrencyManagerTest, LargeBalancesGainAndSpendToTheCoinAndSurviveARelaunch) {
    for (const Coins balance :
         {Coins{16777217}, Coins{1500000000}, Coins{4294967297}, Coins{999999999999999},
          GameCurrencyManager::MaxCurrencyAmount - 1}) {
        SCOPED_TRACE(balance);
        Relaunch();
        GameCurrencyManager::SetCurrencyAmount(balance);
        changes.clear();
        Add(1);
        Add(-300);
        // A write given as a double is as exact (a float operand would make the sum a float).
        GameCurrencyManager::SetCurrencyAmount(static_cast<double>(balance - 251));
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), balance - 251);
        EXPECT_EQ(changes, (std::vector<std::pair<Coins, Coins>>{
                               {balance + 1, 1}, {balance - 299, -300}, {balance - 251, 48}}));
        app->applicationPause.Invoke(true);
        Relaunch();
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), balance - 251);
    }
}

TEST_F(GameCurrencyManagerTest, AGainPastTheLargestBalanceIsRefusedWithOneLine) {
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::MaxCurrencyAmount);
    changes.clear();
    engine::LogCapture log;
    Add(1);
    GameCurrencyManager::SetCurrencyAmount(1e300);
    EXPECT_EQ(log.CountContaining("write refused"), 2u);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), GameCurrencyManager::MaxCurrencyAmount);
    EXPECT_TRUE(changes.empty());
}

// Saves written before balances were whole coins hold a float, maybe with a fraction.
TEST_F(GameCurrencyManagerTest, OlderSavesWithARealBalanceStillLoad) {
    struct Case {
        const char* value;  // as the file holds it
        const char* type;
        Coins loaded;
    };
    const Case cases[] = {
        {"1234.0", "float", 1234},
        {"12.5", "float", 13},
        {"0.4", "float", 0},
        {"148", "float", 148},
        {"1500000000.0", "float", 1500000000},
        {"2.5e30", "float", GameCurrencyManager::MaxCurrencyAmount},
        {"-3.0", "float", -3},
        {"1500000001.0", "double", 1500000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::ofstream(dir.Path() / SaveManager::FileName, std::ios::trunc)
            << R"({"entries": {"CV_CA": {"type": ")" << c.type << R"(", "value": )" << c.value
            << R"(}}, "format": "corvane-save", "version": 1})";
        Relaunch();
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), c.loaded);
        // And is written back as it now stands.
        app->applicationPause.Invoke(true);
        Relaunch();
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), c.loaded);
    }
}

TEST_F(GameCurrencyManagerTest, WholeCoinsAreShownFromTheirExactValue) {
    const std::vector<std::pair<Coins, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {999999999, "999.9M"},  // a float rounds it up to 1e9: "1.0B"
        {1500000000, "1.5B"},
        {16777217, "16.7M"},
        {999999999999999, "999.9T"},
    };
    for (const auto& [coins, text] : cases)
        EXPECT_EQ(GameCurrencyManager::GetDisplayString(coins), text) << coins;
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
    std::ofstream(assets / "Resources" / "Game Currency System" / "Settings.json")
        << R"({"currencyDisplaySettings": [{"suffix": "M", "amount": 1000000},
                                           {"suffix": "K", "amount": 1000}]})";
    app.reset();
    CorvaneCore::ResetStaticState();
    engine::AppConfig config;
    config.assetsDir = assets;
    app = std::make_unique<engine::App>(config);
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
