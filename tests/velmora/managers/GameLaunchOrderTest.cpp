// The game's managers join the framework's launch in the order the game has always
// started in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/core/CorvaneCore.h"
#include "velmora/managers/GameManagers.h"

namespace velmora {
namespace {

TEST(GameLaunchOrder, TheGamesManagersRunInTheirPlaceAmongTheFrameworks) {
    GameManagers::ResetStaticState();
    GameManagers::BindLaunchInitializers();
    std::vector<std::string> names;
    for (const auto& e :
         corvane::CorvaneCore::OrderInitializers(corvane::CorvaneCore::Registry())) {
        EXPECT_TRUE(e.Available()) << e.declaringClass;
        names.push_back(e.declaringClass);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "PubSubManager",        "SkinsManager",        "VibrationManager",
                         "UpgradesManager",      "StoreReviewManager",  "ScoreManager",
                         "RankingManager",       "LoadLevelManager",    "PoolingManager",
                         "OfflineManager",       "InputManager",        "GraphicsManager",
                         "FadeGameManager",      "GameCurrencyManager", "CreativeManager",
                         "DebugConsoleDefaults", "AudioManager",        "AnalyticsManager",
                         "AppMetricaManager",    "AppsFlyerManager",    "FacebookManager",
                         "AdvertisingManager"}));
    GameManagers::ResetStaticState();
}

}  // namespace
}  // namespace velmora
