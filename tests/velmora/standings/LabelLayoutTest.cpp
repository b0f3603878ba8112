/*
 * Feeds overlapping, overhanging and hidden rectangles to LabelLayout::Place and checks the
 * offsets it returns. Place takes the requests, the usable area, the blockers and a gap, and
 * answers with one entry per request, so index i links a request, its result and the expectations.
 * A table test checks the general rules; the later tests pin down which free place is chosen and
 * how ClampShift works. Coordinates grow upwards, so a positive y offset lifts a label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/standings/LabelLayout.h"

namespace velmora {
namespace {

using Request = LabelLayout::Request;

// A 120 × 50 label centred at (x, y).
Request At(float x, float y, float depth, bool onScreen = true) {
    return {{{x - 60.0f, y - 25.0f}, {x + 60.0f, y + 25.0f}}, depth, onScreen};
}

const ScreenRect kArea{{10.0f, 96.0f}, {530.0f, 750.0f}};  // a 540 × 960 screen under its HUD

// One row of the table. Empty index lists still leave the general checks in force: shown, inside
// the area, clear of the blockers and of one another.
struct Case {
    std::string name;
    std::vector<Request> labels;
    std::vector<ScreenRect> blockers;
    // Labels that must keep their natural place, and the ones that must be hidden.
    std::vector<std::size_t> unmoved;
    std::vector<std::size_t> hidden;
    ScreenRect area = kArea;
};

TEST(LabelLayout, CrowdedLabelsStayOnScreenApartAndOffTheBlockers) {
    const ScreenRect player{{245.0f, 400.0f}, {295.0f, 500.0f}};
    // In the last case the labels are too wide to sit side by side in 200 × 200. Three of them, 50
    // high with gaps of 4, need 158 and a fourth would need 212, so depths 8 and 9 at indexes 3
    // and 4 are hidden.
    std::vector<Case> cases = {
        {"two on one spot: the nearer keeps it", {At(270, 600, 12), At(270, 600, 9)}, {}, {1}, {}},
        {"past the right edge", {At(520, 500, 10)}, {}, {}, {}},
        {"up in the HUD", {At(270, 740, 10)}, {}, {}, {}},
        {"below the screen's usable part", {At(100, 90, 10)}, {}, {}, {}},
        {"over the player's racer", {At(270, 450, 8)}, {player}, {}, {}},
        {"five racers bunched behind the player",
         {At(270, 560, 9), At(280, 565, 10), At(260, 555, 11), At(275, 570, 12), At(265, 560, 13)},
         {player},
         {0},
         {}},
        {"a pair straddling a hoop label",
         {At(200, 650, 20), At(330, 650, 21)},
         {{{220.0f, 620.0f}, {320.0f, 680.0f}}},
         {},
         {}},
        {"racer off screen: no label", {At(700, 500, 10, false), At(270, 600, 10)}, {}, {1}, {0}},
        {"more labels than room: the farthest give way",
         {At(100, 120, 5), At(100, 120, 6), At(100, 120, 7), At(100, 120, 8), At(100, 120, 9)},
         {},
         {0},
         {3, 4},
         {{0.0f, 0.0f}, {200.0f, 200.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = LabelLayout::Place(c.labels, c.area, c.blockers, 4.0f);
        ASSERT_EQ(placed.size(), c.labels.size());
        std::vector<ScreenRect> shown;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            const bool mustHide = std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end();
            EXPECT_EQ(placed[i].shown, !mustHide);
            if (!placed[i].shown)
                continue;
            const ScreenRect r = c.labels[i].rect.Moved(placed[i].offset);
            EXPECT_TRUE(r.Inside(c.area))
                << r.min.x << "," << r.min.y << " " << r.max.x << "," << r.max.y;
            for (const ScreenRect& b : c.blockers)
                EXPECT_FALSE(r.Overlaps(b));
            // Comparing with the labels shown earlier in the loop covers each pair once.
            for (const ScreenRect& other : shown)
                EXPECT_FALSE(r.Overlaps(other));
            shown.push_back(r);
        }
        for (std::size_t i : c.unmoved) {
            SCOPED_TRACE(i);
            EXPECT_EQ(placed[i].offset, glm::vec2(0.0f));
        }
    }
}

TEST(LabelLayout, ALabelStepsUpBeforeItStepsAside) {
    // The farther of two stacked labels reads as the same label lifted, not moved away.
    const auto placed = LabelLayout::Place({At(270, 400, 5), At(270, 400, 6)}, kArea, {}, 4.0f);
    ASSERT_TRUE(placed[1].shown);
    EXPECT_EQ(placed[1].offset.x, 0.0f);
    // The lower label is 50 high, so clearing it takes more than 50, and the gap comes on top.
    EXPECT_GT(placed[1].offset.y, 50.0f);
}

TEST(LabelLayout, ALabelKeepsLastFramesPlaceWhileItsOwnIsTaken) {
    // Last frame it went to the right; stepping up would do as well, but it stays put.
    Request far = At(270, 400, 6);
    far.hasPreferred = true;
    far.preferred = {130.0f, 0.0f};
    // The near label spans x 210 to 330 and the preferred place 340 to 460, so that place is free
    // and farther off than the gap.
    auto placed = LabelLayout::Place({At(270, 400, 5), far}, kArea, {}, 4.0f);
    ASSERT_TRUE(placed[1].shown);
    EXPECT_EQ(placed[1].offset, glm::vec2(130.0f, 0.0f));
    // Once its own place is free again it goes home.
    placed = LabelLayout::Place({At(100, 600, 5), far}, kArea, {}, 4.0f);
    // The preferred offset is still set here, so the natural place has to win over it.
    EXPECT_EQ(placed[1].offset, glm::vec2(0.0f));
}

TEST(LabelLayout, ClampShiftBringsAnOverhangBackAndCentresWhatCannotFit) {
    const ScreenRect area{{0.0f, 0.0f}, {100.0f, 100.0f}};
    EXPECT_EQ(LabelLayout::ClampShift({{90.0f, 10.0f}, {120.0f, 20.0f}}, area),
              glm::vec2(-20.0f, 0.0f));
    EXPECT_EQ(LabelLayout::ClampShift({{-5.0f, -8.0f}, {10.0f, 2.0f}}, area),
              glm::vec2(5.0f, 8.0f));
    // A width of 200 cannot fit into 100, so the centre moves from 100 to 50.
    EXPECT_EQ(LabelLayout::ClampShift({{0.0f, 40.0f}, {200.0f, 50.0f}}, area),
              glm::vec2(-50.0f, 0.0f));
}

}  // namespace
}  // namespace velmora
