#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LabelLayout.h"

namespace engine {
namespace {

using Request = LabelLayout::Request;

// A 120 × 50 label centred at (x, y).
Request At(float x, float y, float depth, bool onScreen = true) {
    return {{{x - 60.0f, y - 25.0f}, {x + 60.0f, y + 25.0f}}, depth, onScreen};
}

const ScreenRect kArea{{10.0f, 96.0f}, {530.0f, 750.0f}};  // a 540 × 960 screen under its HUD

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
    EXPECT_GT(placed[1].offset.y, 50.0f);
}

TEST(LabelLayout, ALabelKeepsLastFramesPlaceWhileItsOwnIsTaken) {
    // Last frame it went to the right; stepping up would do as well, but it stays put.
    Request far = At(270, 400, 6);
    far.hasPreferred = true;
    far.preferred = {130.0f, 0.0f};
    auto placed = LabelLayout::Place({At(270, 400, 5), far}, kArea, {}, 4.0f);
    ASSERT_TRUE(placed[1].shown);
    EXPECT_EQ(placed[1].offset, glm::vec2(130.0f, 0.0f));
    // Once its own place is free again it goes home.
    placed = LabelLayout::Place({At(100, 600, 5), far}, kArea, {}, 4.0f);
    EXPECT_EQ(placed[1].offset, glm::vec2(0.0f));
}

TEST(LabelLayout, ClampShiftBringsAnOverhangBackAndCentresWhatCannotFit) {
    const ScreenRect area{{0.0f, 0.0f}, {100.0f, 100.0f}};
    EXPECT_EQ(LabelLayout::ClampShift({{90.0f, 10.0f}, {120.0f, 20.0f}}, area),
              glm::vec2(-20.0f, 0.0f));
    EXPECT_EQ(LabelLayout::ClampShift({{-5.0f, -8.0f}, {10.0f, 2.0f}}, area),
              glm::vec2(5.0f, 8.0f));
    EXPECT_EQ(LabelLayout::ClampShift({{0.0f, 40.0f}, {200.0f, 50.0f}}, area),
              glm::vec2(-50.0f, 0.0f));
}

// Every label the layout shows, and every label where it stands while sliding to its
// place: none may lie over the boxes that must stay clear.
void ExpectClearOf(const std::vector<Request>& labels, const std::vector<ScreenRect>& keepClear,
                   const std::vector<glm::vec2>& midSlide) {
    const auto placed = LabelLayout::Place(labels, kArea, keepClear, 4.0f);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        if (placed[i].shown) {
            const ScreenRect r = labels[i].rect.Moved(placed[i].offset);
            EXPECT_FALSE(LabelLayout::MustHide(r, keepClear));
            for (const ScreenRect& k : keepClear)
                EXPECT_FALSE(r.Overlaps(k));
        }
        if (i < midSlide.size()) {
            // Half-way between its natural place and where it goes.
            const ScreenRect r = labels[i].rect.Moved(midSlide[i]);
            bool overlaps = false;
            for (const ScreenRect& k : keepClear)
                overlaps = overlaps || r.Overlaps(k);
            EXPECT_EQ(LabelLayout::MustHide(r, keepClear), overlaps);
        }
    }
}

TEST(LabelLayout, NoLabelEverCoversThePlayer) {
    const ScreenRect player{{245.0f, 380.0f}, {295.0f, 480.0f}};
    struct PlayerCase {
        std::string name;
        std::vector<Request> labels;
        std::vector<glm::vec2> midSlide;
    };
    const std::vector<PlayerCase> cases = {
        {"a bot's label right on the player's head", {At(270, 470, 8)}, {{0.0f, 40.0f}}},
        {"a label over the player's legs", {At(280, 400, 6)}, {{60.0f, 0.0f}}},
        {"a nearer bot beside the player", {At(320, 430, 5), At(220, 430, 7)}, {}},
        {"a crowd around the player",
         {At(270, 430, 5), At(200, 440, 6), At(340, 420, 7), At(270, 520, 8), At(270, 350, 9)},
         {{0.0f, -30.0f}, {20.0f, 0.0f}}},
        {"a label sliding clear of the player", {At(420, 430, 9)}, {{-120.0f, 0.0f}}},
    };
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectClearOf(c.labels, {player}, c.midSlide);
    }
}

TEST(LabelLayout, ThePlayersOwnLabelStandsOverItsBoxWhileBotsKeepOff) {
    // The player's box reaches up to its hoop in the finish flight; its own label stays
    // over its head, a bot's label on the same spot is moved off.
    const ScreenRect focus{{200.0f, 380.0f}, {340.0f, 560.0f}};
    Request own = At(270, 540, -1.0f);
    own.skipBlockers = 1;
    const auto placed = LabelLayout::Place({own, At(270, 540, 9)}, kArea, {focus}, 4.0f);
    ASSERT_TRUE(placed[0].shown);
    EXPECT_EQ(placed[0].offset, glm::vec2(0.0f));
    ASSERT_TRUE(placed[1].shown);
    EXPECT_FALSE(At(270, 540, 9).rect.Moved(placed[1].offset).Overlaps(focus));
}

TEST(LabelLayout, LabelsAreHiddenOrMovedOffTheMenusControls) {
    // The main menu at 540 × 960: the shop button at the right, the name field over START.
    const ScreenRect shop{{430.0f, 470.0f}, {525.0f, 560.0f}};
    const ScreenRect nameField{{110.0f, 300.0f}, {430.0f, 358.0f}};
    const ScreenRect start{{110.0f, 140.0f}, {430.0f, 255.0f}};
    const std::vector<ScreenRect> menu = {shop, nameField, start};
    struct MenuCase {
        std::string name;
        std::vector<Request> labels;
    };
    const std::vector<MenuCase> cases = {
        {"a name under the shop button", {At(470, 510, 10)}},
        {"a name on the name field", {At(270, 330, 9)}},
        {"a name on START", {At(270, 200, 9)}},
        {"a name between the field and START", {At(150, 280, 9)}},
        {"names all over the bottom panel",
         {At(270, 200, 8), At(200, 330, 9), At(350, 330, 10), At(470, 510, 11), At(150, 200, 12)}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectClearOf(c.labels, menu, {});
    }
    // With the controls filling the only room there is, the label goes.
    const ScreenRect tight{{0.0f, 0.0f}, {140.0f, 140.0f}};
    const auto placed =
        LabelLayout::Place({At(70, 70, 5)}, tight, {{{0.0f, 0.0f}, {140.0f, 100.0f}}}, 4.0f);
    EXPECT_FALSE(placed[0].shown);
}

}  // namespace
}  // namespace engine
