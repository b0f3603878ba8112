/*
 * Checks how time spent away is worked out from the time saved under "CV_LTO" and turned into
 * seconds, a passed flag and a rate. Initialize does the measuring, so each test calls it before
 * reading a figure. The last test goes the other way, from lost focus to a newly saved time.
 */
#include <gtest/gtest.h>

#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

class OfflineManagerTest : public testing::FrameworkTest {};

TEST_F(OfflineManagerTest, FirstRunSeesNoTimeAway) {
    OfflineManager::Initialize();
    EXPECT_NEAR(OfflineManager::LastOfflineSeconds(), 0.0, 1.0);
    EXPECT_FALSE(OfflineManager::ThresholdPassed());  // shipped minimum is 300 s
}

TEST_F(OfflineManagerTest, TimeAwayIsMeasuredFromTheSavedTimeAndClampedIntoTheRate) {
    const struct {
        double away;
        bool passed;
        double rate;
    } cases[] = {
        {100.0, false, 100.0 / 86400.0}, {600.0, true, 600.0 / 86400.0}, {200000.0, true, 1.0}};
    // The rate is the time away divided by a day of 86400 s: 600 s gives about 0.0069, while
    // 200000 s would give 2.31 and is held at 1.
    for (const auto& c : cases) {
        Restart();
        SaveManager::Save("CV_LTO", OfflineManager::Now() - c.away);
        int thresholdCalls = 0;
        // Added before Initialize, because the event fires from inside that call.
        OfflineManager::OnOfflineThresholdPassed().Add(engine::ListenerId::Keyed(this, 1),
                                                       [&](double) { ++thresholdCalls; });
        OfflineManager::Initialize();
        EXPECT_NEAR(OfflineManager::LastOfflineSeconds(), c.away, 1.0);
        EXPECT_EQ(OfflineManager::ThresholdPassed(), c.passed);
        EXPECT_NEAR(OfflineManager::OfflineRate(), c.rate, 1e-4);
        EXPECT_EQ(thresholdCalls, c.passed ? 1 : 0);
    }
}

TEST_F(OfflineManagerTest, GoingOfflineSavesTheTimeBeforeNotifying) {
    OfflineManager::Initialize();
    bool savedFirst = false;
    // The listener looks for the key itself, which proves the order; a check after Invoke could
    // not.
    OfflineManager::OnGoOffline().Add(engine::ListenerId::Keyed(this, 1),
                                      [&] { savedFirst = SaveManager::Exists("CV_LTO"); });
    app->applicationFocus.Invoke(false);
    EXPECT_TRUE(savedFirst);
    OfflineManager::ResetData();
    EXPECT_FALSE(SaveManager::Exists("CV_LTO"));
}

}  // namespace
}  // namespace corvane
