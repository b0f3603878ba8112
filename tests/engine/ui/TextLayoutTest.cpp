/*
 * Checks text measuring and layout: line widths and heights, word wrapping, placement in a box,
 * and what is drawn for characters the font atlas lacks. Most tests build a layout through the
 * fixture and compare its bounds, line count and quads with the font's own metrics. Where the font
 * cannot be loaded they are skipped instead of failing.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            font = &Font::DefaultBold();
        } catch (const FontError& e) {
            // Skipping in SetUp keeps the test body from running, so no test dereferences the null
            // font.
            GTEST_SKIP() << e.what();
        }
    }
    TextLayout Build(const std::string& text, glm::vec2 box,
                     TextAlignment a = TextAlignment::MiddleCenter, float size = 48.0f) {
        TextLayoutSettings s;
        s.fontSize = size;
        s.boxSize = box;
        s.alignment = a;
        return TextLayout::Build(*font, text, s);
    }
    const Font* font = nullptr;
};

TEST_F(TextLayoutTest, WidthGrowsWithTheTextAndScalesWithTheSize) {
    const float one = TextLayout::MeasureWidth(*font, "Velmora", 48);
    EXPECT_GT(one, 100.0f);
    EXPECT_GT(TextLayout::MeasureWidth(*font, "Velmora!", 48), one);
    EXPECT_NEAR(TextLayout::MeasureWidth(*font, "Velmora", 96), 2 * one, 1e-3f);
    // In a zero-sized box the word stays on one line, so its bounds match the measured width, with
    // one quad for each of the seven letters.
    const TextLayout l = Build("Velmora", {0, 0});
    EXPECT_NEAR(l.BoundsSize().x, one, 1e-3f);
    EXPECT_EQ(l.quads.size(), 7u);
}

// Names are measured headless, where nothing draws: that must not bake the atlas, and the
// width must be the one the laid-out glyphs give.
TEST(FontMetricsTest, MeasuringBakesNoAtlasAndAgreesWithTheGlyphs) {
    // Loads its own font, because the shared one may already have had its atlas baked by another
    // test.
    std::unique_ptr<Font> font;
    try {
        font = Font::Load(Font::FontDirectory() / "DejaVuSans.ttf");
    } catch (const FontError& e) {
        GTEST_SKIP() << e.what();
    }
    const std::string text = "Ab ?\xC3\xA9\xE2\x98\x83";  // the snowman is not in the atlas
    const float width = TextLayout::MeasureWidth(*font, text, 48);
    // Must come before the loop below, since GetGlyph bakes the atlas.
    EXPECT_FALSE(font->AtlasBaked());
    for (char32_t cp : DecodeUtf8(text))
        EXPECT_EQ(font->Advance(cp), font->GetGlyph(cp).advance) << static_cast<int>(cp);
    EXPECT_TRUE(font->AtlasBaked());
    EXPECT_NE(font->Atlas(), nullptr);
    TextLayoutSettings s;
    s.fontSize = 48;
    s.boxSize = {0, 0};
    EXPECT_NEAR(TextLayout::Build(*font, text, s).BoundsSize().x, width, 1e-3f);
}

TEST_F(TextLayoutTest, BoundsHeightCountsTheLines) {
    const float scale = 48.0f / font->BakeSize();
    // Metrics are in bake-size units, hence the scale. The first line counts from ascent to
    // descent and each further line adds one line height, so three lines make first + 2 * step.
    const float first = (font->Ascent() - font->Descent()) * scale;
    const float step = font->LineHeight() * scale;
    const TextLayout one = Build("One", {600, 400});
    const TextLayout three = Build("One\nTwo\nThree", {600, 400});
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(three.lineCount, 3);
    EXPECT_NEAR(one.BoundsSize().y, first, 1e-3f);
    EXPECT_NEAR(three.BoundsSize().y, first + 2 * step, 1e-3f);
}

TEST_F(TextLayoutTest, WrapsWordsInsideTheBoxWidth) {
    const std::string text = "Hold the screen to run and drag to steer the racer";
    const TextLayout l = Build(text, {300, 600}, TextAlignment::UpperLeft);
    EXPECT_GT(l.lineCount, 2);
    EXPECT_LE(l.BoundsSize().x, 300.0f);
    EXPECT_GE(l.boundsMin.x, 0.0f);
    for (const auto& q : l.quads)
        EXPECT_LE(q.max.x, 300.0f + 10.0f);  // glyph boxes carry a little padding
    TextLayoutSettings noWrap;
    noWrap.boxSize = {300, 600};
    // The same text in the same box width must now stay on one line and run past the edge.
    noWrap.wrap = false;
    EXPECT_EQ(TextLayout::Build(*font, text, noWrap).lineCount, 1);
}

struct AlignCase {
    TextAlignment alignment;
    // A fraction of the bounds, from (0, 0) at the bottom left to (1, 1) at the top right.
    glm::vec2 anchor;  // which point of the bounds must sit where
    glm::vec2 at;
};

class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, BoundsSitWhereTheAlignmentSays) {
    const AlignCase c = GetParam();
    const TextLayout l = Build("Place 1st", {1000, 200}, c.alignment);
    // For UpperLeft the fraction (0, 1) picks the top-left corner of the bounds, which must sit at
    // (0, 200) in the 1000 x 200 box.
    const glm::vec2 p = l.boundsMin + l.BoundsSize() * c.anchor;
    EXPECT_NEAR(p.x, c.at.x, 1e-3f);
    EXPECT_NEAR(p.y, c.at.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    ::testing::Values(AlignCase{TextAlignment::UpperLeft, {0, 1}, {0, 200}},
                      AlignCase{TextAlignment::UpperCenter, {0.5f, 1}, {500, 200}},
                      AlignCase{TextAlignment::MiddleCenter, {0.5f, 0.5f}, {500, 100}},
                      AlignCase{TextAlignment::MiddleRight, {1, 0.5f}, {1000, 100}},
                      AlignCase{TextAlignment::LowerLeft, {0, 0}, {0, 0}},
                      AlignCase{TextAlignment::LowerRight, {1, 0}, {1000, 0}}));

TEST_F(TextLayoutTest, EmptyTextHasNoGlyphsAndUnknownCharactersStillShow) {
    const TextLayout empty = Build("", {100, 100});
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_TRUE(empty.quads.empty());
    // A code point outside the atlas draws as '?' rather than vanishing.
    const TextLayout odd = Build("a\xE4\xB8\xADz", {0, 0});
    EXPECT_EQ(odd.quads.size(), 3u);
    // 0xFF can never occur in valid UTF-8; the bad byte must still give one quad and leave the z
    // after it intact.
    const TextLayout bad = Build("a\xFFz", {0, 0});
    EXPECT_EQ(bad.quads.size(), 3u);
}

}  // namespace
}  // namespace engine
