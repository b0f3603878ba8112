/*
 * Checks the global game state and the event that announces its changes. Tests subscribe watchers
 * or keyed lambdas, write states, and compare what was received with what CurrentState returns.
 * They fix the order in which listeners run, what a throwing listener does to the rest, and what
 * Reset leaves behind.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

class GameStateManagerTest : public testing::FrameworkTest {
  protected:
    struct Watcher {
        std::vector<GameState> seen;
        void OnChange(GameState s) { seen.push_back(s); }
    };
};

// Five writes give three notifications: None at the start and the second Menu equal the current
// state and are dropped.
TEST_F(GameStateManagerTest, StartsAtNoneAndNotifiesOnlyRealChanges) {
    Watcher w;
    GameStateManager::OnGameStateChange().Add(&w, &Watcher::OnChange);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
    GameStateManager::SetCurrentState(GameState::None);
    GameStateManager::SetCurrentState(GameState::Menu);
    GameStateManager::SetCurrentState(GameState::Menu);
    GameStateManager::SetCurrentState(GameState::LevelComplete);
    GameStateManager::SetCurrentState(GameState::None);
    EXPECT_EQ(w.seen,
              (std::vector<GameState>{GameState::Menu, GameState::LevelComplete, GameState::None}));
    // The watcher lives on the stack, so it is unsubscribed before it goes out of scope.
    GameStateManager::OnGameStateChange().Remove(&w, &Watcher::OnChange);
}

TEST_F(GameStateManagerTest, SubscribersRunInOrderAndOneAddedDuringANotificationWaits) {
    std::vector<int> order;
    Watcher late;
    // Lambdas have no identity to subscribe by, so a key under the same owner tells the two
    // listeners apart.
    GameStateManager::OnGameStateChange().Add(engine::ListenerId::Keyed(this, 1), [&](GameState) {
        order.push_back(1);
        GameStateManager::OnGameStateChange().Add(&late, &Watcher::OnChange);
    });
    GameStateManager::OnGameStateChange().Add(engine::ListenerId::Keyed(this, 2),
                                              [&](GameState) { order.push_back(2); });
    GameStateManager::SetCurrentState(GameState::Game);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The late watcher was added while the Game change was being delivered, so it gets nothing for
    // that change.
    EXPECT_TRUE(late.seen.empty());
}

TEST_F(GameStateManagerTest, FailingSubscriberStopsLaterOnesButTheStateIsStored) {
    bool laterCalled = false;
    GameStateManager::OnGameStateChange().Add(engine::ListenerId::Keyed(this, 1),
                                              [](GameState) { throw std::runtime_error("x"); });
    GameStateManager::OnGameStateChange().Add(engine::ListenerId::Keyed(this, 2),
                                              [&](GameState) { laterCalled = true; });
    EXPECT_THROW(GameStateManager::SetCurrentState(GameState::Game), std::runtime_error);
    // The new state is stored before listeners are called and is not rolled back when one throws.
    // The exception reaches the caller of SetCurrentState.
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
    EXPECT_FALSE(laterCalled);
}

TEST_F(GameStateManagerTest, ResetDropsStateAndSubscribersButKeepsTheBuiltInListener) {
    Watcher w;
    GameStateManager::OnGameStateChange().Add(&w, &Watcher::OnChange);
    GameStateManager::SetCurrentState(GameState::Game);
    GameStateManager::Reset();
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
    // The one listener left is the manager's own; the watcher is gone, so it has seen Game but not
    // the later Menu.
    EXPECT_EQ(GameStateManager::OnGameStateChange().Count(), 1u);
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_EQ(w.seen.size(), 1u);
}

}  // namespace
}  // namespace corvane
