#include <gtest/gtest.h>

#include "velmora/game/GameIdentity.h"

namespace {

// The game's tests run as the game: its window, its names and its save format.
class GameIdentityEnvironment : public testing::Environment {
  public:
    void SetUp() override { velmora::InstallGameIdentity(); }
};

[[maybe_unused]] testing::Environment* const kGameIdentity =
    testing::AddGlobalTestEnvironment(new GameIdentityEnvironment);

}  // namespace
