/*
 * Checks that ScreenshotFile puts the time into the name when its flag is set and otherwise
 * returns the path unchanged.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screenshot.h"

namespace {

TEST(ScreenshotFileTest, SeveralTimesPutTheTimeBeforeTheExtension) {
    EXPECT_EQ(engine::ScreenshotFile("out/shot.png", 0.5, true), "out/shot-0.5.png");
    EXPECT_EQ(engine::ScreenshotFile("out/shot.png", 2.0, true), "out/shot-2.png");
    EXPECT_EQ(engine::ScreenshotFile("out/shot.png", 2.0, false), "out/shot.png");
}

}  // namespace
