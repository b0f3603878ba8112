/*
 * Checks the vibration switch and its effect on haptics: while it is on, Vibrate passes the given
 * pattern on to Haptics; while it is off nothing plays, and the setting outlives a restart through
 * the save data. The fixture collects played patterns in a list, but after a restart the tests
 * read Haptics::PlayedCount instead.
 */
#include <gtest/gtest.h>

#include "corvane/sdk/Haptics.h"
#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/core/Log.h"

namespace corvane {
namespace {

class VibrationManagerTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        VibrationManager::Initialize();
        Haptics::OnHapticPlayed().Add(engine::ListenerId::Keyed(this, 1),
                                      [this](HapticTypes t) { played.push_back(t); });
    }
    std::vector<HapticTypes> played;
};

TEST_F(VibrationManagerTest, OnByDefaultAndPlaysThePatternItIsGiven) {
    EXPECT_TRUE(VibrationManager::CanVibrate());
    engine::LogCapture log;
    VibrationManager::Vibrate(HapticTypes::LightImpact);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], HapticTypes::LightImpact);
    EXPECT_TRUE(log.Contains("Haptics: LightImpact"));
}

TEST_F(VibrationManagerTest, SwitchedOffItSurvivesARestartAndNoHapticPlays) {
    int changes = 0;
    VibrationManager::OnVibrationStateChange().Add(engine::ListenerId::Keyed(this, 2),
                                                   [&] { ++changes; });
    VibrationManager::SetCanVibrate(false);
    EXPECT_EQ(changes, 1);
    VibrationManager::Vibrate(HapticTypes::LightImpact);
    EXPECT_TRUE(played.empty());

    Restart();
    // The manager is initialised afresh after the restart. The switch is on by default, so the
    // false below has to come from what was saved.
    VibrationManager::Initialize();
    EXPECT_FALSE(VibrationManager::CanVibrate());
    for (auto t : {HapticTypes::LightImpact, HapticTypes::HeavyImpact, HapticTypes::Success})
        VibrationManager::Vibrate(t);
    EXPECT_EQ(Haptics::PlayedCount(), 0);

    VibrationManager::SetCanVibrate(true);
    Restart();
    VibrationManager::Initialize();
    EXPECT_TRUE(VibrationManager::CanVibrate());
    VibrationManager::Vibrate(HapticTypes::Selection);
    EXPECT_EQ(Haptics::PlayedCount(), 1);
}

TEST_F(VibrationManagerTest, TheSwitchIsStoredUnderItsKey) {
    VibrationManager::SetCanVibrate(false);
    // The fallback is true, so a false result means that a value was stored under this key.
    EXPECT_FALSE(SaveManager::Load(CorvaneSaveKeys::IsVibrationOn, true));
    // Pins the literal text, since a changed key would no longer find switches that are already
    // saved.
    EXPECT_STREQ(CorvaneSaveKeys::IsVibrationOn, "CV_V");
}

}  // namespace
}  // namespace corvane
