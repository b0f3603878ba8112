#include "velmora/game/StepLog.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A long headless session must not grow with its frames, and whatever is stored must come
// back as exactly the steps taken, in order.
TEST(StepLog, EqualStepsShareOneEntryAndEveryStepComesBackExactly) {
    const float fixed = 1.0f / 60.0f;
    struct Case {
        const char* name;
        std::vector<float> steps;
        std::size_t runs;
    };
    const float nearlyFixed = std::nextafter(fixed, 1.0f);
    const std::vector<Case> cases = {
        {"none", {}, 0},
        {"one fixed step", {fixed}, 1},
        {"fixed steps", std::vector<float>(10000, fixed), 1},
        {"a window's uneven frames", {fixed, 0.02f, 0.02f, fixed, 0.1f}, 4},
        {"steps one bit apart stay apart", {fixed, nearlyFixed, fixed}, 3},
        {"zero and negative zero stay apart", {0.0f, -0.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepLog log;
        for (float s : c.steps)
            log.Add(s);
        EXPECT_EQ(log.Frames(), static_cast<std::int64_t>(c.steps.size()));
        EXPECT_EQ(log.Runs(), c.runs);
        const std::vector<float> back = log.Expand();
        ASSERT_EQ(back.size(), c.steps.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i], c.steps[i]) << "frame " << i;
            EXPECT_EQ(std::signbit(back[i]), std::signbit(c.steps[i])) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace velmora
