#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/graphics/GraphicsManager.h"

namespace corvane {
namespace {

using Q = GraphicsQualitySettings;

class GraphicsManagerTest : public testing::FrameworkTest {};

TEST_F(GraphicsManagerTest, PicksTheLastEntryWhoseThresholdLiesBelowTheMemory) {
    const std::vector<Q> table = {{1000, 30, 50, 0}, {3000, 45, 75, 1}, {6000, 60, 100, 2}};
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

TEST_F(GraphicsManagerTest, DesktopRunsAtSixtyWithoutVerticalSync) {
    GraphicsManager::Initialize();
    EXPECT_TRUE(GraphicsManager::ScreenNeverSleeps());
    EXPECT_EQ(GraphicsManager::TargetFrameRate(), 60);
    EXPECT_EQ(GraphicsManager::VSyncCount(), 0);
    EXPECT_EQ(GraphicsManager::QualityLevel(), -1);
    EXPECT_FALSE(GraphicsManager::Resolution());
}

TEST_F(GraphicsManagerTest, PhoneGetsTheQualityOfItsMemoryFromTheAssets) {
    GraphicsManager::InitializeFor(GraphicsManager::Platform::Android, 4096, 1080, 1920);
    EXPECT_EQ(GraphicsManager::TargetFrameRate(), 60);
    EXPECT_EQ(GraphicsManager::QualityLevel(), 1);
    ASSERT_TRUE(GraphicsManager::Resolution());
    EXPECT_EQ(GraphicsManager::Resolution()->first, 918);  // 85 % of 1080
    EXPECT_EQ(GraphicsManager::Resolution()->second, 1632);
    EXPECT_EQ(GraphicsManager::VSyncCount(), 0);
}

TEST_F(GraphicsManagerTest, PhoneBelowEveryThresholdKeepsTheDefaultsButLosesVerticalSync) {
    GraphicsManager::InitializeFor(GraphicsManager::Platform::Android, 0, 1080, 1920);
    EXPECT_EQ(GraphicsManager::TargetFrameRate(), -1);
    EXPECT_EQ(GraphicsManager::QualityLevel(), -1);
    EXPECT_FALSE(GraphicsManager::Resolution());
    EXPECT_EQ(GraphicsManager::VSyncCount(), 0);
    EXPECT_TRUE(GraphicsManager::ScreenNeverSleeps());
}

}  // namespace
}  // namespace corvane
