#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/sdk/BannerAdView.h"
#include "corvane/sdk/InterstitialAdView.h"
#include "corvane/sdk/MediationSdk.h"
#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/JsonReader.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace corvane {
namespace {

// TestSettings passes this as the app id, and the debugger test searches the whole captured log
// for it.
constexpr const char* kKey = "test-sdk-key-Zq8Kp2Lm9Xv4";

// The show delay and the cooldown are in seconds. With the 1 s loads of Certain(), the 3 s
// adLoadDelay puts 4 s between one failed load and the next.
AdvertisingSettings TestSettings(int firstDelay = 20, int cooldown = 10) {
    AdvertisingSettings s;
    s.appId = kKey;
    s.firstInterstitialShowDelay = firstDelay;
    s.interstitialShowCooldown = cooldown;
    s.adLoadDelay = 3.0f;
    s.adUnitsSettings = {"banner-unit", "interstitial-unit", "rewarded-unit"};
    return s;
}

// Every load fills and every show displays: 1 s loads, 6 s ads closable after 2 s.
MediationSimulationSettings Certain() {
    MediationSimulationSettings s;
    s.loadTime = 1.0f;
    s.fillRate = 1.0f;
    s.displayFailureRate = 0.0f;
    s.adLength = 6.0f;
    s.skipDelay = 2.0f;
    return s;
}

class AdvertisingTest : public testing::FrameworkTest {
  protected:
    // One analytics event, flattened for comparison. The keys keep the order in which the
    // parameters were sent, which the banner test checks. A parameter that is absent leaves its
    // field empty or false.
    struct Sent {
        std::string name;
        std::vector<std::string> keys;
        std::string adType, placement, result;
        bool connection = false;
    };

    // The base constructor has already built the app, so the listener can subscribe here.
    // Reachability is fixed so that the connection parameter does not depend on the machine
    // running the test.
    void SetUp() override {
        engine::Device::OverrideInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Listen();
    }
    // The override is set through a static call and not on the app, so it is taken back here
    // instead of reaching the next test.
    void TearDown() override { engine::Device::OverrideInternetReachability(std::nullopt); }

    void Listen() {
        AnalyticsManager::Subscribe<IAppMetricaEvent>(
            engine::ListenerId::Keyed(this, 1), [this](const AnalyticsEvent& e) {
                Sent s;
                s.name = e.GetEventName();
                // The keys are recorded for every event, while only four values are kept. std::get
                // throws if connection is ever sent as something other than a bool, so its type is
                // checked along the way.
                for (const auto& [key, value] : e.GetEventParameters()) {
                    s.keys.push_back(key);
                    if (key == "ad_type")
                        s.adType = AnalyticsValueText(value);
                    else if (key == "placement")
                        s.placement = AnalyticsValueText(value);
                    else if (key == "result")
                        s.result = AnalyticsValueText(value);
                    else if (key == "connection")
                        s.connection = std::get<bool>(value);
                }
                sent.push_back(s);
            });
    }
    // A relaunch over the same save directory.
    void Relaunch(std::uint64_t seed = 0) {
        // The old app goes first, then the static state, and only then is a new app built, the
        // same order as in Restart.
        app.reset();
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = dir.Path();
        config.seed = seed;
        app = std::make_unique<engine::App>(config);
        // Events and callbacks are counted from this launch on, so expectations after a relaunch
        // need not allow for the earlier run.
        sent.clear();
        closed = 0;
        Listen();
    }
    // The simulation goes in before InitializeWith, so that the very first loads already follow
    // it.
    void Launch(const AdvertisingSettings& settings = TestSettings(),
                const MediationSimulationSettings& simulation = Certain()) {
        MediationSdk::SetSimulation(simulation);
        AdvertisingManager::InitializeWith(settings);
    }
    // Not the first launch: interstitials may show as soon as one is loaded.
    void LaunchAgain(const AdvertisingSettings& settings = TestSettings(),
                     const MediationSimulationSettings& simulation = Certain()) {
        // Writing the key ahead of Launch makes the manager treat this as a later run, without the
        // longer wait of a first one.
        SaveManager::Save(AdvertisingManager::IsFirstLaunchSaveKey, true);
        Launch(settings, simulation);
    }
    // Counts a second as 60 frames: 1.5 becomes 90 and 0.1 becomes 6. Rounding keeps a product
    // that lands just under a whole number from losing a frame.
    void Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    // The callback runs for a request that is turned down as well as for an ad that closes, so
    // closed counts answered requests and not ads seen.
    void Show(const char* placement = "level_finish") {
        AdvertisingManager::ShowInterstitial(placement, [this] { ++closed; });
    }

    // "name:result" of the interstitial events, in order.
    std::vector<std::string> Interstitial() const {
        // Banner events arrive in the same list at their own times, so they are filtered out to
        // keep the expected sequences exact.
        std::vector<std::string> out;
        for (const Sent& s : sent)
            if (s.adType == "interstitial")
                out.push_back(s.name + ":" + s.result);
        return out;
    }
    // In order of arrival since the fixture was set up or last relaunched.
    std::vector<Sent> sent;
    int closed = 0;
};

TEST_F(AdvertisingTest, FirstRunWaitsForTheFirstDelayAndTwoCooldownsLaterRunsShowAtOnce) {
    Launch(TestSettings(20, 10));
    EXPECT_TRUE(SaveManager::Exists("CV_IFL"));
    // A first launch puts the last show time in the future: 20 s of delay plus 10 s of cooldown. A
    // request has to come another 10 s after that, at 40 s, so the one at 39 s is refused and the
    // one at 41 s shows.
    EXPECT_DOUBLE_EQ(AdvertisingManager::LastAdShowTime(), 30.0);
    Wait(39.0);
    ASSERT_TRUE(AdvertisingManager::IsInterstitialAvailable());
    Show();
    EXPECT_EQ(closed, 1) << "too early: the callback runs at once";
    EXPECT_TRUE(Interstitial().empty()) << "inside the cooldown nothing is reported";
    Wait(2.0);  // past 20 + 2 × 10
    Show();
    EXPECT_TRUE(AdvertisingManager::InterstitialShowing());
    EXPECT_EQ(closed, 1);

    // The save directory stays the same, so the key written by the first launch is still there and
    // the long wait does not apply again.
    Relaunch();
    Launch(TestSettings(20, 10));
    Wait(1.5);  // the first load has come back
    Show();
    EXPECT_TRUE(AdvertisingManager::InterstitialShowing());
    // The start event follows a few frames after the request, not within the call.
    Wait(0.1);
    EXPECT_EQ(Interstitial(),
              (std::vector<std::string>{"video_ads_available:success", "video_ads_started:start"}));
}

TEST_F(AdvertisingTest, TwoRequestsWithinTheCooldownShowOneAdAndReportOneAvailability) {
    LaunchAgain();
    Wait(1.5);
    Show();
    Wait(6.5);  // headless, the ad closes itself after its length
    EXPECT_FALSE(AdvertisingManager::InterstitialShowing());
    EXPECT_EQ(closed, 1);
    // This brings the run to about 10 s. The ad was shown at 1.5 s and closed near 7.5 s, so the
    // 10 s cooldown is still running whichever of the two it is counted from. The loaded ad
    // therefore stays unused and the second request adds no event.
    Wait(2.0);
    ASSERT_TRUE(AdvertisingManager::IsInterstitialAvailable()) << "the next ad loads after one";
    Show();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(AdvertisingManager::InterstitialShowing());
    EXPECT_EQ(AdvertisingManager::InterstitialsShown(), 1);
    EXPECT_EQ(Interstitial(),
              (std::vector<std::string>{"video_ads_available:success", "video_ads_started:start",
                                        "video_ads_watch:watched"}));
    for (const Sent& s : sent) {
        if (s.adType != "interstitial")
            continue;
        EXPECT_EQ(s.placement, "level_finish");
        EXPECT_TRUE(s.connection);
    }
}

TEST_F(AdvertisingTest, ARequestWhileAnAdShowsIsTurnedDownAndLeavesTheRunningOneAlone) {
    // With no delay and no cooldown, the running ad is the one thing left that can turn the second
    // request down.
    LaunchAgain(TestSettings(0, 0));
    Wait(1.5);
    AdvertisingManager::ShowInterstitial("level_finish", [this] { ++closed; });
    Wait(1.0);
    int second = 0;
    AdvertisingManager::ShowInterstitial("shop", [&] { ++second; });
    // The refused caller gets its callback within the call, while the first caller still waits for
    // its ad to close.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(closed, 0);
    Wait(6.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Interstitial().back(), "video_ads_watch:watched");
    // The closing event still carries the first placement, so the refused request for the shop has
    // not overwritten it.
    EXPECT_EQ(sent.back().placement, "level_finish");
}

TEST_F(AdvertisingTest, GameTimeStandsStillWhileTheAdShowsAndComesBackAfter) {
    LaunchAgain();
    Wait(1.5);
    // Half speed instead of normal speed, so that putting the earlier scale back can be told apart
    // from simply setting it to 1.
    engine::Time::SetTimeScale(0.5f);
    double gameTimeAtClose = -1.0;
    AdvertisingManager::ShowInterstitial("level_finish", [&] {
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f) << "restored before the callback";
        gameTimeAtClose = engine::Time::TimeSinceStart();
    });
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // Taken after the request, when the scale is already 0. The value must not move during the
    // next 3 s of frames.
    const double gameTime = engine::Time::TimeSinceStart();
    Wait(3.0);
    EXPECT_DOUBLE_EQ(engine::Time::TimeSinceStart(), gameTime);
    EXPECT_TRUE(AdvertisingManager::InterstitialShowing());
    // 3 s and 4 s add up to 7 s, past the 6 s length of the ad.
    Wait(4.0);
    EXPECT_FALSE(AdvertisingManager::InterstitialShowing());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    // The tolerance leaves room for about one frame of game time, 1/60 s or less.
    EXPECT_NEAR(gameTimeAtClose, gameTime, 0.02);
}

TEST_F(AdvertisingTest, ADisplayFailureReportsFailedGivesTimeBackAndRestartsTheCooldown) {
    auto failing = Certain();
    failing.displayFailureRate = 1.0f;
    LaunchAgain(TestSettings(0, 10), failing);
    Wait(1.5);
    Show();
    Wait(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(AdvertisingManager::InterstitialShowing());
    // An ad that failed to display does not count as shown.
    EXPECT_EQ(AdvertisingManager::InterstitialsShown(), 0);
    EXPECT_EQ(Interstitial(), (std::vector<std::string>{"video_ads_available:success",
                                                        "video_ads_started:failed"}));
    // 1.5 s is enough for the 1 s load but not for the 3 s adLoadDelay as well, so this also shows
    // that a replacement is loaded without that delay.
    Wait(1.5);
    EXPECT_TRUE(AdvertisingManager::IsInterstitialAvailable()) << "a new ad is loaded";
    // About 1.6 s after the failure, well inside the 10 s cooldown. The request is answered at
    // once and, as in any cooldown, reports nothing, so the event count stays at two.
    Show();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Interstitial().size(), 2u) << "the cooldown restarted at the failure";
}

TEST_F(AdvertisingTest, NoAdLoadedReportsNotAvailableAndCallsBackAtOnce) {
    auto empty = Certain();
    empty.fillRate = 0.0f;
    // The cooldown is 0 because a refusal inside a cooldown is silent, and the event expected
    // below would then be missing.
    LaunchAgain(TestSettings(0, 0), empty);
    Wait(2.0);
    Show();
    EXPECT_EQ(closed, 1);
    // Without an ad, the request must not leave game time stopped, since no close would follow to
    // start it again.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Interstitial(), (std::vector<std::string>{"video_ads_available:not_available"}));
}

TEST_F(AdvertisingTest, AFailedLoadIsRetriedAfterTheLoadDelayOfGameTime) {
    auto empty = Certain();
    empty.fillRate = 0.0f;
    std::vector<double> failures;
    // Added before the launch so that the first failure is heard too.
    MediationSdk::Interstitial().OnAdLoadFailedEvent.Add(
        engine::ListenerId::Keyed(this, 2), [&](const std::string&, const MediationErrorInfo& e) {
            EXPECT_EQ(e.code, MediationSdk::NoFillError);
            failures.push_back(MediationSdk::Clock());
        });
    LaunchAgain(TestSettings(), empty);
    // Failures fall at about 1, 5 and 9 s, so 9.5 s holds exactly three, and the next would come
    // at 13 s.
    Wait(9.5);
    // A load takes 1 s and each failure waits 3 s before the next.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NEAR(failures[1] - failures[0], 4.0, 0.05);
    EXPECT_NEAR(failures[2] - failures[1], 4.0, 0.05);
    // The third failure came about 0.5 s ago, so some 2.5 s of its wait remain. With game time
    // stopped they do not run down, however many frames pass.
    engine::Time::SetTimeScale(0.0f);
    Wait(10.0);
    EXPECT_EQ(failures.size(), 3u) << "the wait is on game time";
    engine::Time::SetTimeScale(1.0f);
    // The filling simulation is in place before the pending retry starts. The remaining 2.5 s and
    // a 1 s load fit into the 4.5 s below.
    MediationSdk::SetSimulation(Certain());
    Wait(4.5);
    EXPECT_TRUE(AdvertisingManager::IsInterstitialAvailable());
}

class InterstitialInputTest : public AdvertisingTest {
  protected:
    // Corners 0 and 2 lie diagonally opposite each other, bottom-left and top-right, so their mean
    // is the centre.
    glm::vec2 ScreenCenter(engine::Button* button) {
        const auto corners =
            button->GetNode().GetComponent<engine::RectTransform>()->ScreenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // The tap is scheduled on unscaled time because a showing ad holds game time at 0. It starts 3
    // frames ahead, and the 18 frames of waiting let it begin and end before the caller goes on.
    void Tap(glm::vec2 at) {
        const double now = engine::Time::UnscaledTime();
        app->GetSystem<engine::InputSystem>()->Script().Tap(now + 0.05, at);
        Wait(0.3);
    }
};

TEST_F(InterstitialInputTest, ATapOnTheAdCountsAsAClickAndTheCloseButtonAppearsAfterTheSkipDelay) {
    struct Case {
        bool tapBody;
        bool tapClose;
        const char* result;
    };
    // The result depends on whether the body was tapped, not on how the ad ended: a click stays a
    // click even when the player then uses the close button.
    for (const Case c : {Case{true, false, "clicked"}, Case{false, false, "watched"},
                         Case{true, true, "clicked"}, Case{false, true, "watched"}}) {
        SCOPED_TRACE(std::string(c.result) + (c.tapClose ? " closed by the player" : ""));
        // Each case gets a fresh app and cleared counters, so closed is 1 and the last event
        // belongs to this case.
        Relaunch();
        LaunchAgain();
        Wait(1.5);
        Show();
        Wait(0.1);
        // The manager hands out the button only once it can be used, although the view already has
        // it.
        EXPECT_EQ(AdvertisingManager::InterstitialCloseButton(), nullptr);
        InterstitialAdView* view = MediationSdk::InterstitialView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->Visible());
        // The countdown rounds up: 0.1 s into the ad, 1.9 s of the skip delay remain and it reads
        // 2.
        EXPECT_EQ(view->CountdownText()->GetText(), "Close in 2");
        if (c.tapBody)
            Tap(ScreenCenter(MediationSdk::InterstitialBodyButton()));
        // The ad is now about 2.1 s old, or 2.4 s if its body was tapped. Either is past the 2 s
        // skip delay, and the 3.9 or 3.6 s left of its 6 s both round up to 4.
        Wait(2.0);
        engine::Button* close = AdvertisingManager::InterstitialCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(view->CountdownText()->GetText(), "Ad ends in 4");
        if (c.tapClose) {
            Tap(ScreenCenter(close));
            EXPECT_FALSE(AdvertisingManager::InterstitialShowing()) << "closed before its end";
        } else {
            // From 2.1 s or 2.4 s this runs past the 6 s length, so the ad closes itself.
            Wait(4.5);
        }
        EXPECT_FALSE(view->Visible());
        EXPECT_EQ(AdvertisingManager::InterstitialCloseButton(), nullptr);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Interstitial().back(), std::string("video_ads_watch:") + c.result);
    }
}

// The view is built on the first display and kept hidden for the next: one made per ad
// would grow the persistent scene with every level.
TEST_F(InterstitialInputTest, LaterAdsReuseTheViewOfTheFirst) {
    LaunchAgain();
    Wait(1.5);
    Show();
    Wait(0.1);
    InterstitialAdView* first = MediationSdk::InterstitialView();
    ASSERT_NE(first, nullptr);
    const std::size_t nodes = engine::LiveCounts::Now().nodes;
    Wait(6.5);
    ASSERT_EQ(closed, 1);
    Wait(12.0);  // past the cooldown, with the next ad loaded
    Show();
    Wait(0.1);
    ASSERT_TRUE(AdvertisingManager::InterstitialShowing());
    EXPECT_EQ(MediationSdk::InterstitialView(), first);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(engine::LiveCounts::Now().nodes, nodes);
    Wait(6.5);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(engine::LiveCounts::Now().nodes, nodes);
}

TEST_F(InterstitialInputTest, TheCloseButtonCannotCloseTheAdBeforeTheSkipDelay) {
    LaunchAgain();
    Wait(1.5);
    Show();
    Wait(0.1);
    // Both ways of closing are tried early: the direct call 0.1 s into the ad, and then a tap that
    // is over by 0.4 s.
    EXPECT_FALSE(MediationSdk::CloseInterstitial());
    // Pressing where the button will be does nothing while it is hidden.
    Tap(ScreenCenter(MediationSdk::InterstitialView()->CloseButton()));
    EXPECT_TRUE(AdvertisingManager::InterstitialShowing());
}

TEST_F(AdvertisingTest, TheBannerShowsAtTheBottomAndReportsOnceInParameterOrder) {
    LaunchAgain();
    // Built ahead with the SDK, but nothing shows before an ad has loaded.
    ASSERT_NE(MediationSdk::BannerView(), nullptr);
    EXPECT_FALSE(MediationSdk::BannerView()->Visible());
    Wait(1.5);
    BannerAdView* banner = MediationSdk::BannerView();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->Visible());
    // Corner 0 is the bottom-left and corner 2 the top-right, in screen pixels with y going up.
    const auto corners = banner->Strip()->GetComponent<engine::RectTransform>()->ScreenCorners();
    EXPECT_NEAR(corners[0].y, 0.0f, 0.01f);
    EXPECT_NEAR(corners[0].x, 0.0f, 0.01f);
    EXPECT_NEAR(corners[2].x, 540.0f, 0.01f);
    EXPECT_NEAR(corners[2].y, BannerAdView::Height * 0.5f, 0.01f);  // 1080 → 540 wide
    // The banner stays up all this time and still reports once. The interstitial that loads
    // meanwhile sends nothing, because its events start with a request to show it.
    Wait(20.0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "video_ads_watch");
    EXPECT_EQ(sent[0].keys,
              (std::vector<std::string>{"ad_type", "placement", "result", "connection"}));
    EXPECT_EQ(sent[0].adType, "banner");
    EXPECT_EQ(sent[0].placement, "bottom");
    EXPECT_EQ(sent[0].result, "watched");
}

TEST_F(AdvertisingTest, ConnectionFollowsTheDeviceAtTheTimeOfSending) {
    engine::Device::OverrideInternetReachability(engine::NetworkReachability::NotReachable);
    LaunchAgain();
    Wait(1.5);
    engine::Device::OverrideInternetReachability(
        engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Show();
    // Directly after the request there are two events, the banner's and the availability of the
    // interstitial. The start event has not been sent yet.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].connection);  // the banner, while offline
    EXPECT_TRUE(sent[1].connection);
}

TEST_F(AdvertisingTest, TheSameSeedGivesTheSameAdsAndAnotherSeedOthers) {
    auto chancy = Certain();
    chancy.fillRate = 0.5f;
    chancy.displayFailureRate = 0.3f;
    // Relaunching with the seed restarts the random sequence, so two calls with the same seed can
    // be compared event by event.
    const auto run = [&](std::uint64_t seed) {
        Relaunch(seed);
        LaunchAgain(TestSettings(0, 0), chancy);
        std::vector<std::string> log;
        // Each round leaves 2 s for a load and 7 s for a 6 s ad to finish, so a round does not run
        // into the next one.
        for (int i = 0; i < 25; ++i) {
            Wait(2.0);
            Show();
            Wait(7.0);
        }
        // Banner events are included, so the comparison covers every ad event of the run.
        for (const Sent& s : sent)
            log.push_back(s.name + ":" + s.result);
        return log;
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    // The two logs must differ somewhere, which shows that the seed really reaches the simulation.
    EXPECT_NE(run(8), first);
    // Some of each outcome happened, or the comparison would prove little.
    const auto count = [&](const std::string& what) {
        return std::count(first.begin(), first.end(), what);
    };
    EXPECT_GT(count("video_ads_available:not_available"), 0);
    EXPECT_GT(count("video_ads_started:failed"), 0);
    EXPECT_GT(count("video_ads_watch:watched"), 0);
}

TEST_F(AdvertisingTest, TheDebuggerActionComesWithTheSdkAndNoLogEverShowsTheKey) {
    // Capturing starts before the launch, so that messages written during initialisation are
    // searched for the key as well.
    engine::LogCapture log;
    LaunchAgain();
    // No frame has run since the launch, so the SDK is not ready and the action does not exist
    // yet.
    EXPECT_FALSE(DebugConsole::InvokeAction(AdvertisingManager::MediationDebuggerAction));
    Wait(1.5);
    Show();
    // The ad shown at 1.5 s closes near 7.5 s and its successor is loaded by about 8.5 s, before
    // this wait ends at 9.5 s. That is why the debugger reports the interstitial as ready.
    Wait(8.0);  // shown, closed and the next one loaded
    ASSERT_TRUE(DebugConsole::InvokeAction(AdvertisingManager::MediationDebuggerAction));
    EXPECT_EQ(log.CountContaining("Mediation debugger: SDK initialised, SDK key set"), 1u);
    EXPECT_EQ(log.CountContaining("Interstitial interstitial-unit: ready"), 1u);
    EXPECT_EQ(log.CountContaining(kKey), 0u);
}

// The shipped pacing over whole sessions: a level ends at each time (seconds since launch)
// and asks for its interstitial; which of those requests put one on the screen.
TEST_F(AdvertisingTest, TheShippedPacingSpacesInterstitialsOverASession) {
    struct Case {
        const char* name;
        bool firstLaunch;
        std::vector<double> levelEnds;
        std::vector<std::size_t> shown;  // indices into levelEnds
    };
    const std::vector<Case> cases = {
        // The built-in player's run of ten levels from an empty save.
        {"first launch, ten levels",
         true,
         {35.0, 75.3, 115.4, 157.7, 213.2, 257.1, 306.7, 346.3, 391.3, 444.4},
         {6, 9}},
        {"first launch, either side of five minutes", true, {299.0, 301.0}, {1}},
        {"first launch, quick levels", true, {20, 40, 60, 80, 100, 120, 140, 160, 180}, {}},
        // Later launches may show at the first level end, then wait two minutes after
        // each close (the simulated ad lasts 6 s).
        {"later launch, ten levels",
         false,
         {35.0, 75.3, 115.4, 157.7, 213.2, 257.1, 306.7, 346.3, 391.3, 444.4},
         {0, 4, 7}},
        {"later launch, either side of the cooldown", false, {10.0, 135.0, 137.5}, {0, 2}},
        {"later launch, a long level", false, {30.0, 400.0, 410.0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        SaveManager::DeleteAll();
        const AdvertisingSettings shipped = AdvertisingSettings::Read(
            engine::Resources::Reader(CorvaneResourcesPaths::AdvertisingSettings));
        if (c.firstLaunch)
            Launch(shipped);
        else
            LaunchAgain(shipped);
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < c.levelEnds.size(); ++i) {
            // Coarse steps while far off, frame steps close to the level's end.
            while (AdvertisingManager::Now() + 0.3 < c.levelEnds[i])
                app->Tick(0.25f);
            while (AdvertisingManager::Now() < c.levelEnds[i])
                Frames(1);
            Show();
            if (AdvertisingManager::InterstitialShowing())
                shown.push_back(i);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// The shipped assets with one file replaced, in a fresh app.
class AdvertisingAssetsTest : public testing::FrameworkTest {
  protected:
    // Copies the whole asset tree, so that the replaced file is the only difference from the
    // shipped set, and starts a new app on it. The old copy is removed first because the table
    // test calls this once per case. The save directory lies beside the assets and is kept between
    // calls.
    void UseAssets(const std::string& file, const nlohmann::json& content) {
        const auto assets = dir.Path() / "assets";
        std::filesystem::remove_all(assets);
        std::filesystem::copy(VELMORA_DEFAULT_ASSETS_DIR, assets,
                              std::filesystem::copy_options::recursive);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the new app can read it.
        std::ofstream(assets / "Resources" / "Advertising System" / file, std::ios::trunc)
            << content.dump();
        app.reset();
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = dir.Path() / "save";
        config.assetsDir = assets;
        app = std::make_unique<engine::App>(config);
    }
    // Reads from the shipped directory and not from the copy, so a change made for one case does
    // not carry over to the next.
    static nlohmann::json Shipped(const std::string& file) {
        std::ifstream in(std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" /
                         "Advertising System" / file);
        return nlohmann::json::parse(in);
    }
};

TEST_F(AdvertisingAssetsTest, TheShippedAssetsLoad) {
    AdvertisingManager::Initialize();
    EXPECT_FALSE(AdvertisingManager::Settings().appId.empty());
    EXPECT_FALSE(AdvertisingManager::Settings().adUnitsSettings.interstitialAdUnit.empty());
    // An ad must be closable no later than its own end.
    EXPECT_LE(MediationSdk::Simulation().skipDelay, MediationSdk::Simulation().adLength);
}

TEST_F(AdvertisingAssetsTest, ABadSettingFailsWithOneMessageNamingFileAndField) {
    struct Case {
        const char* file;
        const char* pointer;   // JSON pointer of the changed field
        nlohmann::json value;  // null removes it
        const char* field;
    };
    // Nested fields are addressed with slashes in the JSON pointer and expected with dots in the
    // error.
    const std::vector<Case> cases = {
        {"Settings.json", "/appId", "", "appId"},
        {"Settings.json", "/appId", nullptr, "appId"},
        {"Settings.json", "/interstitialShowCooldown", 2.5, "interstitialShowCooldown"},
        {"Settings.json", "/firstInterstitialShowDelay", -1, "firstInterstitialShowDelay"},
        {"Settings.json", "/adLoadDelay", 0, "adLoadDelay"},
        {"Settings.json", "/adUnitsSettings/interstitialAdUnit", nullptr,
         "adUnitsSettings.interstitialAdUnit"},
        {"Settings.json", "/adUnitsSettings", "units", "adUnitsSettings"},
        {"Simulation.json", "/fillRate", 1.5, "fillRate"},
        {"Simulation.json", "/skipDelay", 60, "skipDelay"},
        {"Simulation.json", "/adLength", "long", "adLength"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer);
        nlohmann::json content = Shipped(c.file);
        const nlohmann::json::json_pointer at(c.pointer);
        // Removing a key has to go through its parent object. Assigning null instead would leave
        // the key in place, which is not the same as a missing field.
        if (c.value.is_null())
            content[at.parent_pointer()].erase(at.back());
        else
            content[at] = c.value;
        UseAssets(c.file, content);
        try {
            AdvertisingManager::Initialize();
            // A non-fatal failure, so the remaining cases still run. An exception of another type
            // is not caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // A search instead of a comparison, because the path begins with a temporary directory
            // whose name changes with each run.
            EXPECT_NE(std::string(e.File()).find(std::string("Advertising System/") + c.file),
                      std::string::npos)
                << e.File();
            EXPECT_EQ(e.Field(), c.field);
        }
        // Saves persist from case to case, so a key written by any earlier failed launch would
        // show up here too.
        EXPECT_FALSE(SaveManager::Exists(AdvertisingManager::IsFirstLaunchSaveKey))
            << "a failed launch must not use up the first-launch grace";
    }
}

}  // namespace
}  // namespace corvane
