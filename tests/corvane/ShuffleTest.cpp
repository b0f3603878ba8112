/*
 * Runs Shuffle with a live engine::App, whose seeded state is what makes a run repeatable. The
 * tests cover same-seed repeats, an even spread over all orders, and lists too short to reorder.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/utilities/Shuffle.h"
#include "engine/app/App.h"

namespace corvane {
namespace {

TEST(Shuffle, KeepsTheElementsAndRepeatsForTheSameSeed) {
    auto shuffled = [](std::uint64_t seed) {
        engine::AppConfig config;
        config.seed = seed;
        engine::App app(config);
        std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
        Shuffle(v);
        return v;
    };
    auto a = shuffled(5);
    EXPECT_EQ(a, shuffled(5));
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Shuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    engine::AppConfig config;
    config.seed = 11;
    engine::App app(config);
    std::map<std::string, int> counts;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        std::vector<char> v{'a', 'b', 'c'};
        Shuffle(v);
        ++counts[std::string(v.begin(), v.end())];
    }
    // Counting the keys comes first because an order that never came up has no entry, so the loop
    // below would not notice it.
    ASSERT_EQ(counts.size(), 6u);
    // 6000 trials over 6 orders give 1000 each, with a standard deviation near 29, so the 150
    // margin is about five deviations wide.
    for (const auto& [order, n] : counts) {
        EXPECT_GT(n, 850) << order;
        EXPECT_LT(n, 1150) << order;
    }
}

TEST(Shuffle, EmptyAndSingleListsAreFine) {
    engine::App app;
    std::vector<int> empty;
    Shuffle(empty);
    std::vector<int> one{4};
    Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

}  // namespace
}  // namespace corvane
