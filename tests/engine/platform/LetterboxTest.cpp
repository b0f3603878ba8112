/*
 * Checks how a portrait game area of 540 by 960 is fitted into windows of other shapes, and how
 * window points are turned into points on the game. Letterbox::Fit works out an offset and a size,
 * and the mapping calls then depend on those two values alone. ToGame gives no value for a point
 * on a bar, while ToGameClamped pulls such a point to the nearest edge.
 */
#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const glm::ivec2 kPortrait{540, 960};

struct FitCase {
    glm::ivec2 window;
    glm::ivec2 offset;
    glm::ivec2 size;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, GameKeepsItsShapeCentredAsLargeAsFits) {
    const FitCase c = GetParam();
    const Letterbox box = Letterbox::Fit(c.window, kPortrait);
    EXPECT_EQ(box.offset, c.offset);
    EXPECT_EQ(box.size, c.size);
    // Never stretched: the game's shape stays 9:16 to within the rounding of one pixel.
    EXPECT_NEAR(static_cast<double>(box.size.x) / box.size.y, 540.0 / 960.0,
                1.0 / box.size.y + 1e-9);
}

// The tighter side sets the scale and the space left over is halved into the offset. For 1920 by
// 1080 the width is 1080 * 540 / 960 = 607.5, taken as 608, and (1920 - 608) / 2 gives 656. With
// 541 the single spare pixel halves to 0, so it ends up on the far side.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFitTest,
    ::testing::Values(FitCase{{540, 960}, {0, 0}, {540, 960}},       // its own shape: no bars
                      FitCase{{270, 480}, {0, 0}, {270, 480}},       // smaller, same shape
                      FitCase{{1200, 800}, {375, 0}, {450, 800}},    // landscape: side bars
                      FitCase{{540, 1200}, {0, 120}, {540, 960}},    // taller: bars above/below
                      FitCase{{1920, 1080}, {656, 0}, {608, 1080}},  // 607.5 rounds up
                      FitCase{{541, 960}, {0, 0}, {540, 960}}));     // a pixel's odd bar

TEST(Letterbox, ClicksOnTheGameMapToItsScreenAndClicksOnABarTouchNothing) {
    const Letterbox box = Letterbox::Fit({1200, 800}, kPortrait);
    struct Case {
        glm::vec2 window;
        bool onGame;
        glm::vec2 game;
    };
    const Case cases[] = {
        {{600.0f, 400.0f}, true, {225.0f, 400.0f}},  // centre to centre
        {{375.0f, 0.0f}, true, {0.0f, 0.0f}},        // the game's bottom-left corner
        {{825.0f, 800.0f}, true, {450.0f, 800.0f}},  // its top-right corner
        {{374.0f, 400.0f}, false, {}},               // the left bar
        {{826.0f, 400.0f}, false, {}},               // the right bar
        {{10.0f, 10.0f}, false, {}},
    };
    for (const Case& c : cases) {
        const auto p = box.ToGame(c.window);
        ASSERT_EQ(p.has_value(), c.onGame) << c.window.x << "," << c.window.y;
        if (c.onGame) {
            EXPECT_EQ(*p, c.game) << c.window.x << "," << c.window.y;
        }
    }
}

// The lower bar is (1200 - 960) / 2 = 120 high, so y loses 120 before it is clamped to 0..960: 600
// becomes 480, 1190 becomes 1070 and stops at 960, and 50 becomes -70 and stops at 0.
TEST(Letterbox, ADragOntoABarStaysOnTheGamesEdge) {
    const Letterbox box = Letterbox::Fit({540, 1200}, kPortrait);
    EXPECT_EQ(box.ToGameClamped({-30.0f, 600.0f}), glm::vec2(0.0f, 480.0f));
    EXPECT_EQ(box.ToGameClamped({300.0f, 1190.0f}), glm::vec2(300.0f, 960.0f));
    EXPECT_EQ(box.ToGameClamped({300.0f, 50.0f}), glm::vec2(300.0f, 0.0f));
    EXPECT_EQ(box.ToGameClamped({100.0f, 620.0f}), glm::vec2(100.0f, 500.0f));
}

TEST(Letterbox, AnEmptyWindowHasNoGameArea) {
    const Letterbox box = Letterbox::Fit({0, 0}, kPortrait);
    EXPECT_EQ(box.size, glm::ivec2(0));
    EXPECT_FALSE(box.ToGame({1.0f, 1.0f}).has_value());
}

}  // namespace
}  // namespace engine
