// The live list of a kind keeps room for every one that exists: switching one on mid-game
// (an effect on a node that was off) never moves or grows the list.
#include "engine/render/Registry.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Effect {
    Registry<Effect>::Room room;
};

TEST(Registry, ListsKeepRoomForEveryOneMadeSoEnablingNeverGrowsThem) {
    std::vector<std::unique_ptr<Effect>> made;
    for (int i = 0; i < 300; ++i)
        made.push_back(std::make_unique<Effect>());
    Effect copy = *made.front();  // a copy is one more
    const std::size_t room = Registry<Effect>::Items().capacity();
    EXPECT_GE(room, 301u);
    Registry<Effect>::Add(&copy);
    const Effect* const* first = Registry<Effect>::Items().data();
    for (auto& e : made)
        Registry<Effect>::Add(e.get());
    EXPECT_EQ(Registry<Effect>::Items().size(), 301u);
    EXPECT_EQ(Registry<Effect>::Items().data(), first);
    EXPECT_EQ(Registry<Effect>::Items().capacity(), room);
    for (auto& e : made)
        Registry<Effect>::Remove(e.get());
    Registry<Effect>::Remove(&copy);
    EXPECT_TRUE(Registry<Effect>::Items().empty());
}

}  // namespace
}  // namespace engine
