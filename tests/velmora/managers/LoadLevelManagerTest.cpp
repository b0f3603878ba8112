/*
 * Drives the level flow from boot through completion, relaunch and cheat jumps, and checks which
 * scene is active and what was saved. The fixture launches the game over a boot scene and a chosen
 * number of empty level scenes; a frame then lets boot load the saved level. Completing a level
 * first picks and saves the next one and then loads it, and several tests step between those two
 * halves. A last test covers PlayLevelState alone, without an app.
 */
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "velmora/events/LevelSetEvent.h"
#include "velmora/managers/GameManagers.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/LoadSceneInBoot.h"
#include "velmora/managers/PlayLevelState.h"

namespace velmora {
namespace {

using corvane::SaveManager;

// An app launched as the game launches, over a build of `levels` level scenes.
class LevelFlowTest : public ::testing::Test {
  protected:
    LevelFlowTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-level-XXXXXX").string();
        saveDir = mkdtemp(pattern.data());
    }
    ~LevelFlowTest() override {
        app.reset();
        GameManagers::ResetStaticState();
        std::filesystem::remove_all(saveDir);
    }
    // May be called again within a test to act as a relaunch: the old app is destroyed before the
    // new one is made, while the save directory stays, so the second launch reads what the first
    // one saved.
    void Launch(int levels, std::uint64_t seed = 1) {
        app.reset();
        engine::AppConfig config;
        config.saveDir = saveDir;
        config.seed = seed;
        app = std::make_unique<engine::App>(config);
        std::vector<engine::SceneDefinition> build;
        build.push_back({"Boot", [](engine::Scene& s) {
                             s.CreateNode("Boot")->AddComponent<LoadSceneInBoot>();
                         }});
        // The level scenes have no build function and stay empty, since the flow only needs their
        // build indices. Boot takes index 0, so level i sits at index i.
        for (int i = 1; i <= levels; ++i)
            build.push_back({"Level " + std::to_string(i), nullptr});
        GameManagers::Launch(*app, std::move(build));
    }
    int ActiveIndex() { return app->Scenes().ActiveScene().BuildIndex(); }
    void Frame() { app->Tick(app->FrameStep()); }
    // The boot scene asks for the level on its first frame; the load lands at its end.
    void FirstFrame() {
        EXPECT_EQ(ActiveIndex(), 0);
        Frame();
    }
    // What the leaderboard's continue and the covering fade do.
    void CompleteLevel() {
        // The order matters: LevelDone picks and saves the next level, and LoadNextLevel then
        // loads that choice. The frame after them lets the load land.
        LoadLevelManager::LevelDone();
        LoadLevelManager::LoadNextLevel(false);
        Frame();
    }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::App> app;
};

// With four levels and level 1 just played, the pick must be 2, 3 or 4. The range is checked and
// not one value, as the choice is random.
TEST_F(LevelFlowTest, FreshInstallBootsIntoLevelOneThenMovesToAnotherLevelAndStageTwo) {
    Launch(4);
    FirstFrame();
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(LoadLevelManager::MaxLevels(), 4);
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 1);
    CompleteLevel();
    EXPECT_EQ(SaveManager::Load("CurrentStage", 0), 2);
    const int next = SaveManager::Load("CurrentLevelIndex", 0);
    EXPECT_GE(next, 2);
    EXPECT_LE(next, 4);
    EXPECT_EQ(ActiveIndex(), next);
}

TEST_F(LevelFlowTest, LevelDonePausesPhysicsAndTheNextLoadDropsRunningTweens) {
    Launch(2);
    FirstFrame();
    float value = 0.0f;
    bool completed = false;
    // A one-second tween that gets a single frame before the level ends, so its value is then
    // partway between 0 and 10 and any later change would show.
    engine::Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .OnComplete([&] { completed = true; });
    Frame();
    ASSERT_TRUE(engine::Physics::AutoSimulation());
    LoadLevelManager::LevelDone();
    EXPECT_FALSE(engine::Physics::AutoSimulation());
    const float before = value;
    LoadLevelManager::LoadNextLevel(false);
    // 90 frames are a second and a half, longer than the whole tween, so one that had survived the
    // load would have reached 10 and called its completion.
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_EQ(value, before);  // killed where it stood, not completed
    EXPECT_FALSE(completed);
}

TEST_F(LevelFlowTest, NeverTheSameLevelTwiceAndEveryOtherLevelComesUp) {
    // The fixed seed makes the 200 random picks the same on each run.
    Launch(5, 77);
    FirstFrame();
    std::set<int> seen;
    int previous = ActiveIndex();
    for (int i = 0; i < 200; ++i) {
        LoadLevelManager::IncrementLevel();
        const int now = LoadLevelManager::CurrentLevelIndex();
        ASSERT_NE(now, previous);
        ASSERT_GE(now, 1);
        ASSERT_LE(now, 5);
        seen.insert(now);
        previous = now;
    }
    // All five levels must turn up, level 1 included, since it is barred only while it is the
    // current one. The stage starts at 1 and grows by one a pick, giving 201.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 201);
}

TEST_F(LevelFlowTest, WithTwoLevelsTheyAlternateWhileTheStageGrows) {
    Launch(2);
    FirstFrame();
    std::vector<int> played{ActiveIndex()};
    for (int i = 0; i < 5; ++i) {
        CompleteLevel();
        played.push_back(ActiveIndex());
    }
    // Leaving out the current level leaves one candidate out of two, so the random pick becomes a
    // strict alternation.
    EXPECT_EQ(played, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 6);
}

TEST_F(LevelFlowTest, BothKeysAreSavedBeforeTheNextLoadSoARelaunchResumesThere) {
    Launch(3);
    FirstFrame();
    LoadLevelManager::LevelDone();  // quit during the covering fade: no load yet
    const int picked = LoadLevelManager::CurrentLevelIndex();
    EXPECT_EQ(ActiveIndex(), 1);
    // The relaunch happens with level 1 still active and the next load never made, so the stage
    // and index can only come from the save.
    Launch(3);
    EXPECT_EQ(LoadLevelManager::CurrentStage(), 2);
    EXPECT_EQ(LoadLevelManager::CurrentLevelIndex(), picked);
    FirstFrame();
    EXPECT_EQ(ActiveIndex(), picked);
}

TEST_F(LevelFlowTest, SavedIndexThatNamesNoLevelIsLoggedOnceAndLevelOneLoads) {
    // One past a plausible range, the boot scene's own index and a negative number: none of them
    // names a level scene in a build of three.
    for (int saved : {9, 0, -3}) {
        SCOPED_TRACE(saved);
        Launch(3);
        // The first launch is there to have a running app to save through; the second starts over
        // with the bad index already stored.
        SaveManager::Save("CurrentLevelIndex", saved);
        Launch(3);
        EXPECT_EQ(LoadLevelManager::CurrentLevelIndex(), saved);  // taken as stored
        engine::LogCapture log;
        // Starts capturing just before the boot frame, so the count covers the fallback itself:
        // one message, not one a check.
        FirstFrame();
        EXPECT_EQ(ActiveIndex(), 1);
        EXPECT_EQ(log.CountContaining("names no level scene"), 1u);
    }
}

TEST_F(LevelFlowTest, CheatLevelLoadsInRangeOnlyAndLeavesTheSaveAlone) {
    Launch(3);
    FirstFrame();
    corvane::PubSubManager::Publish(LevelSetEvent{3});
    Frame();
    EXPECT_EQ(ActiveIndex(), 3);
    // With three levels, 4 is the first index past the end. Level 3 stays active after either
    // request, so a bad index is ignored and not clamped or sent to level 1.
    for (int bad : {4, -1}) {
        corvane::PubSubManager::Publish(LevelSetEvent{bad});
        Frame();
        EXPECT_EQ(ActiveIndex(), 3);
    }
    // No level was completed, so the key must still be absent: the jump changes the active scene
    // but not the saved progress.
    EXPECT_FALSE(SaveManager::Exists("CurrentLevelIndex"));
    EXPECT_EQ(LoadLevelManager::CurrentLevelIndex(), 1);
}

// Index 0 is the boot scene, so the jump takes two frames: the first lands in boot, and the second
// runs boot's own request for the saved level, which is 1 here.
TEST_F(LevelFlowTest, CheatLevelZeroGoesThroughBootBackToTheSavedLevel) {
    Launch(3);
    FirstFrame();
    corvane::PubSubManager::Publish(LevelSetEvent{0});
    Frame();
    EXPECT_EQ(ActiveIndex(), 0);
    Frame();
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST(PlayLevelStateTest, TheRunAndTheShopExcludeEachOther) {
    // The state is static and shared by the whole test program, so it is reset first.
    PlayLevelState::ResetData();
    EXPECT_TRUE(PlayLevelState::CanPlayLevel());
    EXPECT_TRUE(PlayLevelState::CanOpenShop());
    PlayLevelState::ShopIsOpen();
    EXPECT_FALSE(PlayLevelState::CanPlayLevel());
    // An open shop also blocks opening it again, just as a running level below blocks both a
    // second run and the shop.
    EXPECT_FALSE(PlayLevelState::CanOpenShop());
    PlayLevelState::ShopIsClose();
    EXPECT_TRUE(PlayLevelState::CanPlayLevel());
    PlayLevelState::IsPlay();
    EXPECT_FALSE(PlayLevelState::CanOpenShop());
    EXPECT_FALSE(PlayLevelState::CanPlayLevel());
    PlayLevelState::ResetData();
    EXPECT_TRUE(PlayLevelState::CanOpenShop());
}

}  // namespace
}  // namespace velmora
