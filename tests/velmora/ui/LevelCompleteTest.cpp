#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "velmora/audio/GameAudioClips.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/events/GameLevelFinishedEvent.h"
#include "velmora/events/OpenLeaderboardPanelEvent.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/prefabs/LevelCompleteScreenPrefab.h"
#include "velmora/prefabs/RaceHudPrefab.h"
#include "velmora/ui/UiFixture.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/PayoutBreakdownPanel.h"
#include "velmora/ui/levelcomplete/ResultsConfetti.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"

namespace velmora::test {
namespace {

using corvane::GameCurrencyManager;
using corvane::PubSubManager;

// Counts the coin ticks that start playing.
struct Heard {
    int ticks = 0;
    Heard() {
        GameSounds::Reset();
        corvane::AudioManager::Initialize();
        if (auto* audio = engine::AudioSystem::Current())
            audio->soundStarted.Add(
                engine::ListenerId::Keyed(this, 1),
                [this](const engine::AudioClip& clip, float, float) {
                    if (clip.Name() == GameAudioClips::For(GameSound::CoinTick)->Name())
                        ++ticks;
                });
    }
    ~Heard() {
        if (auto* audio = engine::AudioSystem::Current())
            audio->soundStarted.Remove(engine::ListenerId::Keyed(this, 1));
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    int Ticks() const { return ticks; }
};

class LevelCompleteTest : public UiFixture {
  protected:
    // The base class is built first, so canvas is there for Build.
    LevelCompleteTest() : screen(LevelCompleteScreenPrefab::Build(*canvas)) {}

    // The player's ball went in; returns the time it did.
    double Finish() {
        // Listeners run before Publish returns, so tests can check results straight after Finish
        // without a frame in between.
        PubSubManager::Publish(PlayerOnFinishEvent{});
        return Now();
    }
    // Finishes and lets the panel close by itself, then lets every row count up.
    void FinishAndShowLeaderboard() {
        const double t = Finish();
        RunTo(t + 4.5 + 3.5);
    }
    // Number and suffix are separate texts: 2 and nd give 2nd.
    std::string PlaceShown() const {
        return screen.stageCompletePanel->placeText->GetText() +
               screen.stageCompletePanel->placeOrdinalCaseText->GetText();
    }

    LevelCompleteScreen screen;
};

TEST_F(LevelCompleteTest, PanelShowsThePlayersPlaceAndReportsWinForTheFirstThree) {
    struct Case {
        int playerIndex;  // 0-based place in the standings
        const char* number;
        const char* suffix;
        GameLevelDoneType result;
    };
    // Index 2 is third place and still wins; index 3 is fourth and loses, so the two bracket the
    // limit. Index 9 checks a number with two digits.
    for (const Case c :
         {Case{0, "1", "st", GameLevelDoneType::win}, Case{2, "3", "rd", GameLevelDoneType::win},
          Case{3, "4", "th", GameLevelDoneType::lose},
          Case{9, "10", "th", GameLevelDoneType::lose}}) {
        SCOPED_TRACE(c.number);
        // Each pass needs an empty field and a panel that may open again; without InitData the
        // panel would stay done after the first case.
        UIDistanceTraveledController::ResetData();
        screen.stageCompletePanel->InitData();
        // Racers stand at 100, 99 and so on down to 91, so the loop index is also the place.
        for (int i = 0; i < 10; ++i)
            Racer(100.0f - static_cast<float>(i), i == c.playerIndex);
        UIDistanceTraveledController::SortUnits();
        Published<GameLevelFinishedEvent> finished(*app);
        Finish();
        ASSERT_EQ(finished.Count(), 1u);
        EXPECT_EQ(finished.payloads[0].GameLevelDoneType, c.result);
        EXPECT_EQ(screen.stageCompletePanel->placeText->GetText(), c.number);
        EXPECT_EQ(screen.stageCompletePanel->placeOrdinalCaseText->GetText(), c.suffix);
        Finish();
        EXPECT_EQ(finished.Count(), 1u) << "the panel opens once per level";
    }
}

TEST_F(LevelCompleteTest, StageLabelAndHiddenStartBeforeTheFinish) {
    EXPECT_EQ(screen.stageCompletePanel->stageText->GetText(), "Stage 1");
    EXPECT_FLOAT_EQ(screen.stageCompletePanel->bgImage->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(screen.stageCompletePanel->completeText->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(screen.stageCompletePanel->stageCompletePanel->SizeDelta().x, 0.0f);
    EXPECT_GT(screen.stageCompletePanel->stageCompletePanel->SizeDelta().y, 0.0f);
    EXPECT_FLOAT_EQ(screen.stageCompletePanel->placeInfoPanel->LocalScale().x, 0.0f);
    // The bars wait one width to either side.
    auto* top = screen.stageCompletePanel->topLine.Get();
    auto* bot = screen.stageCompletePanel->botLine.Get();
    EXPECT_FLOAT_EQ(top->AnchoredPosition().x, top->Size().x);
    EXPECT_FLOAT_EQ(bot->AnchoredPosition().x, -bot->Size().x);
    EXPECT_FALSE(screen.leaderboard->leaderboardPanel->ActiveSelf());

    // Opened, everything comes to rest on its configured look.
    Racer(10.0f, true);
    const glm::vec2 size(1080.0f, screen.stageCompletePanel->stageCompletePanel->SizeDelta().y);
    const double t = Finish();
    RunTo(t + 1.9);
    EXPECT_NEAR(screen.stageCompletePanel->bgImage->Alpha(), 0.82f, 1e-4);
    EXPECT_FLOAT_EQ(screen.stageCompletePanel->completeText->Alpha(), 1.0f);
    EXPECT_EQ(screen.stageCompletePanel->stageCompletePanel->SizeDelta(), size);
    EXPECT_FLOAT_EQ(top->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(bot->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(screen.stageCompletePanel->placeInfoPanel->LocalScale().x, 1.0f);
}

TEST_F(LevelCompleteTest, OpeningLandsEveryRunningTweenAtItsEnd) {
    Racer(10.0f, true);
    engine::Node* other = engine::CreateNode("Race Leftover");
    other->SetLocalScale(glm::vec3(0.0f));
    // Three frames of a 10 s tween leave the scale far short of 2, so reading 2 right after Finish
    // means that the opening ended the tween.
    engine::Tween::DoScale(*other, 2.0f, 10.0f);
    Frames(3);
    Finish();
    EXPECT_FLOAT_EQ(other->LocalScale().x, 2.0f);
}

TEST_F(LevelCompleteTest, CloseButtonFromTwoSecondsOnOpensTheLeaderboardOnce) {
    struct Case {
        const char* what;
        double clickAt;  // after the finish; < 0: never
        float timeScale;
        double opensAt;
    };
    // The button counts from 2 s on: a click at 2.5 opens the leaderboard at once, while one at
    // 1.5 is ignored and the close at 4.5 still follows. With time scale 0 the close comes at 4.5
    // as well, so the wait must not depend on scaled time.
    for (const Case c :
         {Case{"closed at 2.5 s", 2.5, 1.0f, 2.5}, Case{"left alone", -1.0, 1.0f, 4.5},
          Case{"early tap ignored", 1.5, 1.0f, 4.5},
          Case{"game paused by an ad", -1.0, 0.0f, 4.5}}) {
        SCOPED_TRACE(c.what);
        UIDistanceTraveledController::ResetData();
        engine::Time::SetTimeScale(1.0f);
        // A panel opens once, so each case gets a new screen. The frame in between lets the old
        // one go before the next is built.
        engine::SceneManager::Get().Destroy(screen.root);
        Frames(1);
        screen = LevelCompleteScreenPrefab::Build(*canvas);
        Racer(10.0f, true);
        Published<OpenLeaderboardPanelEvent> opened(*app);
        const double t = Finish();
        engine::Time::SetTimeScale(c.timeScale);
        if (c.clickAt >= 0.0) {
            RunTo(t + c.clickAt);
            screen.closePanelButton->Click();
        }
        // Runs past 4.5 s, so a timed close that still fired after the click at 2.5 would show up
        // as a second event.
        RunTo(t + 6.0);
        ASSERT_EQ(opened.Count(), 1u);
        // One and a half frames at 60 per second, 0.025 s, allow for the event falling on a frame
        // boundary.
        EXPECT_NEAR(opened.times[0] - t, c.opensAt, 1.5 / 60.0);
        EXPECT_FALSE(screen.stageCompletePanel->CanClosePanel());
        engine::Time::SetTimeScale(1.0f);
    }
}

// Coins are points × multiplier × place factor. The factor is 5, 4, 3 and 2 for places 1 to 4 and
// 1 in the cases from place 5 on, and a multiplier of 0 counts as 1. Place 1 with x0 and 2 points
// gives 2 × 1 × 5 = 10; place 8 with x2 and 3 points gives 3 × 2 × 1 = 6.
TEST_F(LevelCompleteTest, PayoutRule) {
    struct Case {
        int place;
        int bonus;
        float points;
        float coins;
    };
    for (const Case c : {Case{2, 3, 4.0f, 48.0f}, Case{6, 0, 4.0f, 4.0f}, Case{1, 5, 0.0f, 0.0f},
                         Case{1, 0, 2.0f, 10.0f}, Case{3, 2, 1.0f, 6.0f}, Case{4, 1, 3.0f, 6.0f},
                         Case{5, 4, 1.0f, 4.0f}, Case{8, 2, 3.0f, 6.0f}}) {
        EXPECT_FLOAT_EQ(LeaderboardController::GetWinCoins(c.place, c.bonus, c.points), c.coins)
            << "place " << c.place << " x" << c.bonus << " points " << c.points;
    }
}

TEST_F(LevelCompleteTest, ContinuePaysOnceAndOnlyAfterTheButtonHasPoppedIn) {
    Racer(50.0f);
    Racer(40.0f, true, 4.0f, 3);  // 2nd: 4 × 3 × 4
    Racer(30.0f);
    UIDistanceTraveledController::SortUnits();
    GameCurrencyManager::SetCurrencyAmount(100.0f);
    int fades = 0;
    const auto fadeId = engine::ListenerId::Keyed(this, 7);
    StartGameStateManager::StartFadeIn().Add(fadeId, [&] { ++fades; });

    Published<OpenLeaderboardPanelEvent> opened(*app);
    const double t = Finish();
    RunTo(t + 4.5);
    ASSERT_EQ(opened.Count(), 1u);
    const double openedAt = opened.times[0];
    EXPECT_FLOAT_EQ(screen.leaderboard->PlayerWinMoney(), 48.0f);

    RunTo(openedAt + 1.2);
    screen.continueButton->Click();
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 100.0f) << "before the pop-in ends";
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 1);
    EXPECT_EQ(fades, 0);

    RunTo(openedAt + 1.6);
    ASSERT_TRUE(screen.leaderboard->CanClick());
    screen.continueButton->Click();
    screen.continueButton->Click();
    Frames(2);
    screen.continueButton->Click();
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 148.0f);
    EXPECT_FLOAT_EQ(corvane::SaveManager::Load(corvane::CorvaneSaveKeys::CurrencyAmount, -1.0),
                    148.0f)
        << "the coins are saved with the progress, not only when the app goes away";
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 2);
    // The fade waits for the coins to land in the counter, and comes once.
    const float payout = screen.leaderboard->PayoutSeconds();
    EXPECT_GT(payout, 1.0f);
    EXPECT_EQ(fades, 0);
    Run(payout + 0.2);
    screen.continueButton->Click();
    Run(payout + 0.2);
    EXPECT_EQ(fades, 1);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 148.0f);
    StartGameStateManager::StartFadeIn().Remove(fadeId);
}

TEST_F(LevelCompleteTest, BotPassingAfterThePlayerFinishedChangesNeitherPlaceNorOrder) {
    // The live HUD sorts the field until the player's finish.
    engine::Prefabs::Register(RaceHudPrefab::kName, &RaceHudPrefab::Build);
    engine::Prefabs::Instantiate(RaceHudPrefab::kName);
    auto* leader = Racer(50.0f);
    auto* player = Racer(40.0f, true);
    auto* chaser = Racer(30.0f);
    Frames(2);
    // The countdown event sets the HUD going; this test does not call SortUnits itself, so the
    // list checked below is the HUD's.
    PubSubManager::Publish(TimerCountDoneEvent{});
    Run(1.6);
    const std::vector<UnitTraveledDataController*> atFinish = {leader, player, chaser};
    ASSERT_EQ(UIDistanceTraveledController::GetUnitsSortedList(), atFinish);

    const double t = Finish();
    // At 200 the chaser would lead any new sort, so sorting after the finish would change both the
    // place and the rows.
    chaser->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, 200.0f));
    RunTo(t + 4.5 + 3.0);
    EXPECT_EQ(PlaceShown(), "2nd");
    const auto rows = screen.leaderboard->Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->UnitNameValue(), atFinish[i]->UnitName());
        EXPECT_EQ(rows[i]->RankValue(), static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i]->IsPlayerRow(), atFinish[i] == player);
    }
}

TEST_F(LevelCompleteTest, RowsShowMedalsOrNumbersMultipliersAndCoins) {
    // With 2 points each the payouts are 20, 8, 18, 4, 2 and 10; third place, for example, gives 2
    // × 3 × 3.
    const int bonuses[] = {2, 0, 3, 1, 0, 5};
    for (int i = 0; i < 6; ++i)
        Racer(100.0f - static_cast<float>(i) * 10.0f, i == 1, 2.0f, bonuses[i]);
    UIDistanceTraveledController::SortUnits();
    FinishAndShowLeaderboard();
    const auto rows = screen.leaderboard->Rows();
    ASSERT_EQ(rows.size(), 6u);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UnitPlaceDataPanel& row = *rows[i];
        const int place = static_cast<int>(i) + 1;
        SCOPED_TRACE("place " + std::to_string(place));
        EXPECT_FLOAT_EQ(row.GetNode().LocalScale().x, 1.0f);
        const bool medal = place <= 3;
        EXPECT_EQ(row.ranksTransform->ActiveSelf(), medal);
        EXPECT_EQ(row.rankIndexText->GetNode().ActiveSelf(), !medal);
        // Places below third skip the loop; for a medal place just the entry at place - 1 may be
        // active.
        for (std::size_t m = 0; medal && m < row.ranksTypes.size(); ++m)
            EXPECT_EQ(row.ranksTypes[m]->ActiveSelf(), static_cast<int>(m) + 1 == place);
        EXPECT_EQ(row.rankIndexText->GetText(), medal ? "" : std::to_string(place));

        const float coins = LeaderboardController::GetWinCoins(place, bonuses[i], 2.0f);
        EXPECT_EQ(row.coinsText->GetText(), GameCurrencyManager::GetDisplayString(coins));
        EXPECT_FLOAT_EQ(row.coinsText->GetNode().LocalScale().x, 1.0f);
        // A multiplier of 0 hides its label; the count still runs on it.
        EXPECT_EQ(row.bonusTypesText->GetNode().ActiveSelf(), bonuses[i] != 0);
        // The text is written even while the label is hidden, so a multiplier of 0 reads x0.
        EXPECT_EQ(row.bonusTypesText->GetText(), "x" + std::to_string(bonuses[i]));

        const bool player = place == 2;
        EXPECT_EQ(row.bgPlayer->ActiveSelf(), player);
        EXPECT_EQ(row.rankBgPlayer->ActiveSelf(), player);
        EXPECT_EQ(row.bgEnemy->ActiveSelf(), !player);
        EXPECT_EQ(row.rankBgEnemy->ActiveSelf(), !player);
    }
    EXPECT_FLOAT_EQ(screen.leaderboard->PlayerWinMoney(), 2.0f * 1.0f * 4.0f);
}

// Rows made with the level wait hidden; the finish fills in one per racer in standings
// order, leaves the spare ones hidden and makes the ones a larger field still needs.
struct PreparedRowsCase {
    int prepared;
    int racers;
};
class PreparedRowsTest : public LevelCompleteTest,
                         public ::testing::WithParamInterface<PreparedRowsCase> {};

TEST_P(PreparedRowsTest, FinishFillsInTheRowsBuiltAhead) {
    const auto [prepared, racers] = GetParam();
    screen.leaderboard->PrepareRows(prepared);
    engine::Node* container = screen.leaderboard->unitsPlacesSpawnContainer;
    ASSERT_EQ(container->ChildCount(), static_cast<std::size_t>(prepared));
    std::vector<engine::Node*> built;
    for (std::size_t i = 0; i < container->ChildCount(); ++i) {
        built.push_back(container->Child(i));
        EXPECT_FALSE(built.back()->ActiveSelf());
    }
    // Racers are added in falling z, so names is already in standings order.
    std::vector<std::string> names;
    for (int i = 0; i < racers; ++i)
        names.push_back(Racer(100.0f - static_cast<float>(i) * 10.0f, i == 0, 1.0f)->UnitName());
    UIDistanceTraveledController::SortUnits();
    FinishAndShowLeaderboard();

    const auto rows = screen.leaderboard->Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(racers));
    // Rows are added but not removed: 6 prepared for 4 racers stay 6, and 2 prepared for 4 become
    // 4.
    EXPECT_EQ(container->ChildCount(), static_cast<std::size_t>(std::max(prepared, racers)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // The rows built ahead come first, in the order they were made.
        if (i < built.size()) {
            EXPECT_EQ(&rows[i]->GetNode(), built[i]);
        }
        EXPECT_TRUE(rows[i]->GetNode().ActiveSelf());
        EXPECT_EQ(rows[i]->UnitNameValue(), names[i]);
        EXPECT_EQ(rows[i]->RankValue(), static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(rows[i]->GetNode().LocalScale().x, 1.0f);
    }
    // Runs just when more rows were prepared than needed; with 6 and 4 it checks indexes 4 and 5.
    for (std::size_t i = rows.size(); i < built.size(); ++i)
        EXPECT_FALSE(built[i]->ActiveSelf());
}

// An exact fit, two rows to spare and two rows short.
INSTANTIATE_TEST_SUITE_P(FieldSizes, PreparedRowsTest,
                         ::testing::Values(PreparedRowsCase{6, 6}, PreparedRowsCase{6, 4},
                                           PreparedRowsCase{2, 4}));

TEST_F(LevelCompleteTest, RowsCountUpFromZeroAfterTheirDelay) {
    Racer(10.0f, true, 30.0f, 4);
    Published<OpenLeaderboardPanelEvent> opened(*app);
    const double t = Finish();
    RunTo(t + 4.5);
    ASSERT_EQ(opened.Count(), 1u);
    const auto rows = screen.leaderboard->Rows();
    ASSERT_EQ(rows.size(), 1u);
    const UnitPlaceDataPanel& row = *rows[0];
    // Row pops in at 1.35 s; its counts start 0.25 s later and the coins take 1 s.
    RunTo(opened.times[0] + 1.3);
    EXPECT_FLOAT_EQ(row.GetNode().LocalScale().x, 0.0f);
    EXPECT_EQ(row.coinsText->GetText(), "");
    // The coins count from 1.6 s to 2.6 s after the opening, so 2.1 s falls in the middle and 3.0
    // s after the end.
    RunTo(opened.times[0] + 2.1);
    const std::string midway = row.coinsText->GetText();
    EXPECT_NE(midway, "");
    EXPECT_NE(midway, "600");
    RunTo(opened.times[0] + 3.0);
    EXPECT_EQ(row.coinsText->GetText(), "600");  // 30 × 4 × 5
    EXPECT_EQ(row.bonusTypesText->GetText(), "x4");
}

namespace {
engine::UiRect CanvasRect(const engine::RectTransform& rect) {
    const auto c = rect.CanvasCorners();
    engine::UiRect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}
const engine::RectTransform& RectOf(const engine::Node& n) {
    return *n.GetComponent<engine::RectTransform>();
}
}  // namespace

// Every field the levels may hold (the player and up to 12 bots): each row lies inside the
// row area, keeps the panel's width, stays readable and covers neither another row nor
// the lines under the rows.
TEST_F(LevelCompleteTest, RowsFitThePanelWithoutCoveringEachOtherForEveryFieldSize) {
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(std::to_string(n) + " racers");
        UIDistanceTraveledController::ResetData();
        engine::SceneManager::Get().Destroy(screen.root);
        Frames(1);
        screen = LevelCompleteScreenPrefab::Build(*canvas);
        for (int i = 0; i < n; ++i)
            Racer(200.0f - static_cast<float>(i) * 10.0f, i == n / 2, 3.0f, 1 + i % 4);
        UIDistanceTraveledController::SortUnits();
        FinishAndShowLeaderboard();
        const auto rows = screen.leaderboard->Rows();
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(n));

        const engine::UiRect area =
            CanvasRect(RectOf(*screen.leaderboard->unitsPlacesSpawnContainer));
        const engine::UiRect board = CanvasRect(RectOf(*screen.leaderboard->leaderboardPanel));
        const engine::UiRect button =
            CanvasRect(RectOf(*screen.leaderboard->continueButtonTransform));
        constexpr float eps = 0.5f;
        float above = area.max.y + eps;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const engine::UiRect r = CanvasRect(RectOf(rows[i]->GetNode()));
            EXPECT_GE(r.min.y, area.min.y - eps) << "the row leaves the row area";
            EXPECT_LE(r.max.y, above) << "the row covers the one above it";
            EXPECT_GE(r.min.x, board.min.x - eps);
            EXPECT_LE(r.max.x, board.max.x + eps);
            EXPECT_GE(r.Size().x, area.Size().x - 1.0f) << "rows keep the panel's width";
            // 60 canvas units is 30 pixels on a 540-wide phone: still a row to read.
            EXPECT_GE(r.Size().y, 60.0f);
            EXPECT_GT(r.min.y, button.max.y) << "the row runs into the continue button";
            above = r.min.y + eps;
        }
    }
}

TEST_F(LevelCompleteTest, FitRowsShrinksRowAndGapTogetherOnlyWhenTheyDoNotFit) {
    struct Case {
        int count;
        float step;
        float scale;
    };
    for (const Case c :
         {Case{1, 150.0f, 1.0f}, Case{6, 150.0f, 1.0f}, Case{8, 125.0f, 125.0f / 150.0f},
          Case{13, 1000.0f / 13.0f, 1000.0f / 13.0f / 150.0f}, Case{0, 150.0f, 1.0f}}) {
        SCOPED_TRACE(c.count);
        const auto fit = LeaderboardController::FitRows(c.count, 1000.0f, 150.0f);
        EXPECT_FLOAT_EQ(fit.step, c.step);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
    }
}

// Places 1 to 3 win, in gold and with confetti; a loss says so in a calmer colour and
// with a line that cheers the player on, and nothing is thrown.
TEST_F(LevelCompleteTest, PanelTellsAWinFromALoss) {
    struct Case {
        int playerIndex;
        const char* title;
        bool win;
    };
    const auto* panel = screen.stageCompletePanel;
    for (const Case c :
         {Case{0, "YOU WIN!", true}, Case{1, "PODIUM!", true}, Case{2, "PODIUM!", true},
          Case{3, "SO CLOSE!", false}, Case{5, "NICE RUN!", false}, Case{12, "NICE RUN!", false}}) {
        SCOPED_TRACE(c.title + std::string(" at ") + std::to_string(c.playerIndex + 1));
        UIDistanceTraveledController::ResetData();
        engine::SceneManager::Get().Destroy(screen.root);
        Frames(1);
        screen = LevelCompleteScreenPrefab::Build(*canvas);
        panel = screen.stageCompletePanel;
        for (int i = 0; i < 13; ++i)
            Racer(200.0f - static_cast<float>(i), i == c.playerIndex);
        UIDistanceTraveledController::SortUnits();
        Published<GameLevelFinishedEvent> finished(*app);
        const double t = Finish();
        RunTo(t + 1.0);
        ASSERT_EQ(finished.Count(), 1u);
        EXPECT_EQ(finished.payloads[0].GameLevelDoneType,
                  c.win ? GameLevelDoneType::win : GameLevelDoneType::lose);
        EXPECT_EQ(panel->completeText->GetText(), c.title);
        EXPECT_EQ(panel->ShownWin(), c.win);
        const engine::Color expected = c.win ? panel->winColor : panel->loseColor;
        const engine::Color shown = panel->completeText->GetColor();
        EXPECT_NEAR(shown.r, expected.r, 1e-3);
        EXPECT_NEAR(shown.g, expected.g, 1e-3);
        EXPECT_NEAR(shown.b, expected.b, 1e-3);
        EXPECT_FALSE(panel->resultLineText->GetText().empty());
        if (c.win)
            EXPECT_GT(screen.confetti->PiecesShown(), 0) << "a win throws confetti";
        else
            EXPECT_EQ(screen.confetti->PiecesShown(), 0) << "no celebration for a loss";
        RunTo(t + 2.0);
        EXPECT_FLOAT_EQ(panel->resultLineText->Alpha(), 1.0f);
    }
    EXPECT_NE(panel->winColor.b, panel->loseColor.b);
    EXPECT_EQ(StageCompletePanelController::WordingFor(0).line, "TOP PLACE BONUS x5");
    EXPECT_EQ(StageCompletePanelController::WordingFor(2).line, "PLACE BONUS x3");
    EXPECT_FALSE(StageCompletePanelController::WordingFor(-1).win);
}

// Under the rows the player reads how the coins were made: points × hoop × place.
TEST_F(LevelCompleteTest, PayoutLineSpellsOutThePlayersCoins) {
    struct Case {
        int playerIndex;
        float points;
        int bonus;
        const char* equation;
        const char* placeCaption;
        const char* rowCoins;  // the player's row, as paid: whole coins
    };
    for (const Case c : {Case{1, 4.0f, 3, "4 × x3 × x4 = 48", "2ND PLACE", "48"},
                         Case{5, 4.0f, 0, "4 × x1 × x1 = 4", "6TH PLACE", "4"},
                         Case{5, 0.9f, 0, "0.9 × x1 × x1 = 1", "6TH PLACE", "1"},
                         Case{0, 20.0f, 10, "20 × x10 × x5 = 1000", "1ST PLACE", "1000"}}) {
        SCOPED_TRACE(c.equation);
        UIDistanceTraveledController::ResetData();
        engine::SceneManager::Get().Destroy(screen.root);
        Frames(1);
        screen = LevelCompleteScreenPrefab::Build(*canvas);
        for (int i = 0; i < 6; ++i)
            Racer(100.0f - static_cast<float>(i) * 10.0f, i == c.playerIndex,
                  i == c.playerIndex ? c.points : 2.0f, i == c.playerIndex ? c.bonus : 2);
        UIDistanceTraveledController::SortUnits();
        Published<OpenLeaderboardPanelEvent> opened(*app);
        const double t = Finish();
        RunTo(t + 4.5);
        ASSERT_EQ(opened.Count(), 1u);
        EXPECT_FLOAT_EQ(screen.payout->GetNode().LocalScale().x, 0.0f)
            << "hidden while the rows count up";
        RunTo(opened.times[0] + 4.0);
        EXPECT_FLOAT_EQ(screen.payout->GetNode().LocalScale().x, 1.0f);
        EXPECT_EQ(screen.payout->Equation(), c.equation);
        EXPECT_EQ(screen.payout->placeCaptionText->GetText(), c.placeCaption);
        const auto rows = screen.leaderboard->Rows();
        ASSERT_GT(rows.size(), static_cast<std::size_t>(c.playerIndex));
        EXPECT_EQ(rows[static_cast<std::size_t>(c.playerIndex)]->coinsText->GetText(), c.rowCoins);
    }
}

// On continue the coins fly from the player's row into the counter, which shows the old
// balance until they land and then counts up to the new one, ticking; the fade to the next
// level waits for it.
TEST_F(LevelCompleteTest, ContinueFliesTheCoinsIntoTheCounterAsItCountsUp) {
    Heard heard;
    Racer(50.0f);
    Racer(40.0f, true, 4.0f, 3);  // 48 coins
    UIDistanceTraveledController::SortUnits();
    GameCurrencyManager::SetCurrencyAmount(100.0f);
    int fades = 0;
    const auto fadeId = engine::ListenerId::Keyed(this, 8);
    StartGameStateManager::StartFadeIn().Add(fadeId, [&] { ++fades; });
    const double t = Finish();
    RunTo(t + 4.5 + 3.0);
    ASSERT_TRUE(screen.leaderboard->CanClick());
    EXPECT_FLOAT_EQ(screen.counter->GetNode().LocalScale().x, 1.0f) << "the counter is in view";
    EXPECT_EQ(screen.counter->currencyText->GetText(), "100");
    EXPECT_EQ(screen.leaderboard->CoinsInFlight(), 0);

    const int ticksBefore = heard.Ticks();
    screen.continueButton->Click();
    const double clicked = Now();
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 148.0f) << "paid at once";
    Run(0.3);
    EXPECT_GT(screen.leaderboard->CoinsInFlight(), 0);
    EXPECT_EQ(screen.counter->currencyText->GetText(), "100")
        << "nothing counted before a coin lands";
    RunTo(clicked + LeaderboardController::kCoinFlightSeconds + 0.3);
    const float midway = screen.counter->CurrPrintCurrency();
    EXPECT_GT(midway, 100.0f);
    EXPECT_LT(midway, 148.0f);
    EXPECT_TRUE(screen.counter->IsCounting());
    EXPECT_EQ(fades, 0);
    RunTo(clicked + screen.leaderboard->PayoutSeconds() + 0.1);
    EXPECT_EQ(screen.counter->currencyText->GetText(), "148");
    EXPECT_EQ(screen.leaderboard->CoinsInFlight(), 0);
    EXPECT_GT(heard.Ticks(), ticksBefore) << "the count ticks";
    EXPECT_EQ(fades, 1);
    StartGameStateManager::StartFadeIn().Remove(fadeId);
}

TEST_F(LevelCompleteTest, NoCoinsNothingFliesAndTheFadeStartsAtOnce) {
    Racer(40.0f, true);  // no points
    int fades = 0;
    const auto fadeId = engine::ListenerId::Keyed(this, 9);
    StartGameStateManager::StartFadeIn().Add(fadeId, [&] { ++fades; });
    FinishAndShowLeaderboard();
    screen.continueButton->Click();
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(screen.leaderboard->CoinsInFlight(), 0);
    Run(0.3);
    EXPECT_EQ(screen.leaderboard->CoinsInFlight(), 0);
    StartGameStateManager::StartFadeIn().Remove(fadeId);
}

TEST_F(LevelCompleteTest, DestroyedScreenNoLongerListens) {
    Racer(10.0f, true);
    engine::SceneManager::Get().Destroy(screen.root);
    Frames(1);
    Published<GameLevelFinishedEvent> finished(*app);
    Published<OpenLeaderboardPanelEvent> opened(*app);
    Finish();
    PubSubManager::Publish(OpenLeaderboardPanelEvent{});
    // Longer than the 4.5 s after which a living panel would close by itself.
    Run(5.0);
    EXPECT_EQ(finished.Count(), 0u);
    // No registration may remain, since a listener left behind would be called on a destroyed
    // object.
    EXPECT_EQ(PubSubManager::NonParameterizedCount<PlayerOnFinishEvent>(), 0u);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<OpenLeaderboardPanelEvent>(), 0u);
}

TEST_F(LevelCompleteTest, ContinueWritesCoinsAndProgressInOneWriteBeforeTheFade) {
    Racer(40.0f, true, 4.0f, 3);
    UIDistanceTraveledController::SortUnits();
    Published<OpenLeaderboardPanelEvent> opened(*app);
    RunTo(Finish() + 4.5);
    ASSERT_EQ(opened.Count(), 1u);
    RunTo(opened.times[0] + 1.6);
    // What the file holds when the covering fade starts, the last moment before the next
    // level loads.
    int stageOnDisk = -1;
    double coinsOnDisk = -1.0;
    std::size_t writes = 0;
    const std::size_t before = corvane::SaveManager::WriteCount();
    const auto fadeId = engine::ListenerId::Keyed(this, 8);
    StartGameStateManager::StartFadeIn().Add(fadeId, [&] {
        writes = corvane::SaveManager::WriteCount() - before;
        corvane::SaveManager::Reset();  // forget what the store holds; read the file
        stageOnDisk = corvane::SaveManager::Load("CurrentStage", -1);
        coinsOnDisk = corvane::SaveManager::Load(corvane::CorvaneSaveKeys::CurrencyAmount, -1.0);
    });
    screen.continueButton->Click();
    // The fade waits for the coins to land in the counter.
    Run(4.0);
    StartGameStateManager::StartFadeIn().Remove(fadeId);
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(stageOnDisk, 2);
    EXPECT_FLOAT_EQ(coinsOnDisk, GameCurrencyManager::CurrencyAmount());
}

}  // namespace
}  // namespace velmora::test
