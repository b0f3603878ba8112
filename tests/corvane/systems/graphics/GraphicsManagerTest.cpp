/*
 * Checks how display settings are chosen from the platform and the memory size.
 * PickQualitySettings is tried on a small table of its own, while the other tests run the full
 * initialisation and read the outcome from the shared DisplaySettings and from Resolution, which
 * stays empty on desktop and when no table entry fits.
 */
#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/graphics/GraphicsManager.h"
#include "engine/platform/DisplaySettings.h"

namespace corvane {
namespace {

using Q = GraphicsQualitySettings;
using engine::DisplaySettings;

class GraphicsManagerTest : public testing::FrameworkTest {};

TEST_F(GraphicsManagerTest, PicksTheLastEntryWhoseThresholdLiesBelowTheMemory) {
    const std::vector<Q> table = {{1000, 30, 50, 0}, {3000, 45, 75, 1}, {6000, 60, 100, 2}};
    // The comparison is strict: 6001 reaches level 2, but 6000 is not above its own threshold and
    // falls back to level 1. For the same reason 1000 picks nothing.
    struct Case {
        int memory;
        int expectedQuality;  // -1: none
    } cases[] = {{8000, 2}, {6001, 2}, {6000, 1}, {3001, 1}, {1500, 0}, {1000, -1}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memory);
        const auto q = GraphicsManager::PickQualitySettings(table, c.memory);
        EXPECT_EQ(q ? q->qualityLevel : -1, c.expectedQuality);
    }
}

TEST_F(GraphicsManagerTest, DesktopRunsAtSixtyWithoutVerticalSyncAndNeverSleeps) {
    // Set to the opposite first, so the false below shows that Initialize changed it.
    DisplaySettings::Get().screenSleep = true;
    GraphicsManager::Initialize();
    const auto& d = DisplaySettings::Get();
    EXPECT_FALSE(d.screenSleep);
    EXPECT_EQ(d.targetFrameRate, 60);
    EXPECT_EQ(d.vSyncCount, 0);
    EXPECT_EQ(d.qualityLevel, DisplaySettings::Values{}.qualityLevel);
    EXPECT_FALSE(GraphicsManager::Resolution());
}

TEST_F(GraphicsManagerTest, PhoneGetsTheQualityOfItsMemoryFromTheAssets) {
    GraphicsManager::InitializeFor(GraphicsManager::Platform::Android, 4096, 1080, 1920);
    const auto& d = DisplaySettings::Get();
    EXPECT_EQ(d.targetFrameRate, 60);
    EXPECT_EQ(d.qualityLevel, 1);
    EXPECT_FLOAT_EQ(d.resolutionScale, 0.85f);
    ASSERT_TRUE(GraphicsManager::Resolution());
    // The 0.85 scale is applied to both sides: 1080 * 0.85 = 918 and 1920 * 0.85 = 1632.
    EXPECT_EQ(GraphicsManager::Resolution()->first, 918);
    EXPECT_EQ(GraphicsManager::Resolution()->second, 1632);
    EXPECT_EQ(d.vSyncCount, 0);
}

TEST_F(GraphicsManagerTest, PhoneBelowEveryThresholdKeepsTheDefaultsButLosesVerticalSync) {
    // The settings are shared state, so they are put back to known defaults before being compared
    // with them.
    DisplaySettings::Reset();
    GraphicsManager::InitializeFor(GraphicsManager::Platform::Android, 0, 1080, 1920);
    const auto& d = DisplaySettings::Get();
    const DisplaySettings::Values defaults;
    EXPECT_EQ(d.targetFrameRate, defaults.targetFrameRate);
    EXPECT_EQ(d.qualityLevel, defaults.qualityLevel);
    EXPECT_FLOAT_EQ(d.resolutionScale, defaults.resolutionScale);
    EXPECT_FALSE(GraphicsManager::Resolution());
    EXPECT_EQ(d.vSyncCount, 0);
}

}  // namespace
}  // namespace corvane
