#include "velmora/prefabs/course/CityLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "velmora/course/environment/CityBackgroundsScaleSetter.h"
#include "velmora/prefabs/course/CoursePrefabs.h"

namespace velmora {
namespace {

LevelPlatform Platform(float x, float z, float width, float length, float y = 0.0f) {
    LevelPlatform p;
    p.position = {x, y, z};
    p.size = {width, length};
    return p;
}

// A course that runs off sideways: the start at x 0, then roofs out to ±20 with gaps
// between them, some narrow, a wide finish.
std::vector<LevelPlatform> ZigZag() {
    return {Platform(0, 0, 16, 20),   Platform(-20, 26, 8, 24),  Platform(20, 58, 6, 30, 2.0f),
            Platform(-8, 95, 12, 28), Platform(14, 130, 10, 24), Platform(0, 170, 26, 36)};
}

// The ground racers may be over, seen from above, written out apart from CityLayout: each
// roof, and over each gap the x range of both roofs beside it.
struct Rect {
    float x0, x1, z0, z1;
};
std::vector<Rect> RacersArea(const std::vector<LevelPlatform>& course) {
    std::vector<Rect> out;
    for (std::size_t i = 0; i < course.size(); ++i) {
        const LevelPlatform& p = course[i];
        out.push_back({p.position.x - p.size.x / 2, p.position.x + p.size.x / 2,
                       p.position.z - p.size.y / 2, p.position.z + p.size.y / 2});
        if (i + 1 < course.size()) {
            const LevelPlatform& q = course[i + 1];
            out.push_back({std::min(p.position.x - p.size.x / 2, q.position.x - q.size.x / 2),
                           std::max(p.position.x + p.size.x / 2, q.position.x + q.size.x / 2),
                           p.position.z + p.size.y / 2, q.position.z - q.size.y / 2});
        }
    }
    return out;
}

// How far apart two rectangles are (0 when they touch or overlap).
float Distance(const Rect& a, const Rect& b) {
    const float dx = std::max({0.0f, a.x0 - b.x1, b.x0 - a.x1});
    const float dz = std::max({0.0f, a.z0 - b.z1, b.z0 - a.z1});
    return std::max(dx, dz);
}

Rect Footprint(const CityLot& lot) {
    const float h = lot.width / 2;
    return {lot.base.x - h, lot.base.x + h, lot.base.z - h, lot.base.z + h};
}

struct ThemeCase {
    const char* what;
    float density, height, variety;
    int extraRows;
};
constexpr ThemeCase kThemes[] = {
    {"today's city", 1.0f, 1.0f, 0.0f, 0},
    {"sparse, low, varied", 0.4f, 0.5f, 1.0f, 0},
    {"dense, tall, extra rows", 1.0f, 2.5f, 0.8f, 4},
};

ThemeCity CityTheme(const ThemeCase& c) {
    ThemeCity t;
    t.density = c.density;
    t.height = c.height;
    t.heightVariety = c.variety;
    t.extraRows = c.extraRows;
    return t;
}

// Every lot stands clear of the roofs, of the gaps between them and of the camera riding
// behind the racers, the nearest row stays under the roofs, and no two lots overlap.
TEST(CityLayout, LotsKeepClearOfAnOffsetCourseAndOfEachOther) {
    const auto course = ZigZag();
    const auto spans = CityLayout::SpansOf(course);
    const auto area = RacersArea(course);
    LevelCity city;
    city.rows = 3;
    for (const ThemeCase& c : kThemes) {
        SCOPED_TRACE(c.what);
        const auto lots = CityLayout::Plan(city, CityTheme(c), spans, -30.0f, 228.0f);
        ASSERT_FALSE(lots.empty());
        for (std::size_t i = 0; i < lots.size(); ++i) {
            SCOPED_TRACE(i);
            const CityLot& lot = lots[i];
            const Rect foot = Footprint(lot);
            // The camera rides up to kCameraReach behind the racers: the lot keeps clear of
            // the ground racers may be over that far ahead of it.
            const Rect seen{foot.x0, foot.x1, foot.z0, foot.z1 + CityLayout::kCameraReach};
            for (const Rect& r : area)
                EXPECT_GE(Distance(seen, r), CityLayout::kClearance - 1e-3f)
                    << "lot at " << lot.base.x << ", " << lot.base.z;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(Distance(foot, Footprint(lots[j])), 0.0f)
                    << "lots " << j << " and " << i << " overlap";
            if (lot.row == 0) {
                // Up to twice as tall once CityBackgroundsScaleSetter has scaled it, and
                // still under the highest roof (at 2).
                const float top = lot.base.y + 2.0f * lot.height;
                EXPECT_LE(top, 2.0f - CityLayout::kBelowRoofs + 1e-3f);
            }
        }
    }
}

// The level's own lots are the same, in the same order, whatever the theme: the random
// draws of CityBackgroundsScaleSetter, one set per lot, do not move.
TEST(CityLayout, TheLevelsLotsDoNotDependOnTheTheme) {
    const auto spans = CityLayout::SpansOf(ZigZag());
    LevelCity city;
    const auto plain = CityLayout::Plan(city, ThemeCity{}, spans, -30.0f, 228.0f);
    int steps = 0;
    for (float z = -30.0f; z <= 228.0f; z += city.spacing)
        ++steps;
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(city.rows * 2 * steps));
    for (const ThemeCase& c : kThemes) {
        SCOPED_TRACE(c.what);
        const auto themed = CityLayout::Plan(city, CityTheme(c), spans, -30.0f, 228.0f);
        std::vector<CityLot> own;
        for (const CityLot& lot : themed)
            if (!lot.drawnOnly)
                own.push_back(lot);
        ASSERT_EQ(own.size(), plain.size());
        ASSERT_EQ(themed.size(), plain.size() + static_cast<std::size_t>(c.extraRows * 2 * steps));
        int built = 0;
        for (std::size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(own[i].base, plain[i].base);
            built += own[i].built;
        }
        EXPECT_NEAR(static_cast<float>(built) / static_cast<float>(own.size()), c.density, 0.12f);
    }
}

// Across a gap the course is as wide as both roofs beside it; before the start and past the
// finish it is as wide as they are.
TEST(CityLayout, CourseExtentBridgesGapsAndReachesPastTheEnds) {
    const auto spans = CityLayout::SpansOf(ZigZag());
    struct Case {
        float z0, z1, xMin, xMax, top;
    };
    const Case cases[] = {
        {-60, -40, -8, 8, 0},    // before the start
        {11, 13, -24, 8, 0},     // the gap from the start to the roof at x -20
        {20, 21, -24, -16, 0},   // on that roof alone
        {40, 41, -24, 23, 0},    // the gap over to x +20, whose roof stands higher
        {60, 61, 17, 23, 2},     // on the high roof
        {250, 300, -13, 13, 0},  // past the finish
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z0);
        const CourseSpan s = CityLayout::CourseExtent(spans, c.z0, c.z1);
        EXPECT_FLOAT_EQ(s.xMin, c.xMin);
        EXPECT_FLOAT_EQ(s.xMax, c.xMax);
        EXPECT_FLOAT_EQ(s.top, c.top);
    }
}

// Building the themed city takes exactly the random draws the level's own city always has,
// and the theme's extra rows are only built where the run is shown.
TEST(CityLayout, TheThemedCityTakesTheSameRandomDrawsAndExtraRowsOnlyWhenShown) {
    const auto spans = CityLayout::SpansOf(ZigZag());
    LevelCity city;
    ThemeCity theme = CityTheme(kThemes[2]);
    theme.density = 0.5f;
    const auto lots = CityLayout::Plan(city, theme, spans, -30.0f, 228.0f);
    const auto own = static_cast<std::size_t>(
        std::count_if(lots.begin(), lots.end(), [](const CityLot& l) { return !l.drawnOnly; }));
    const auto shown = static_cast<std::size_t>(
        std::count_if(lots.begin(), lots.end(), [](const CityLot& l) { return l.built; }));
    const auto ownBuilt = static_cast<std::size_t>(std::count_if(
        lots.begin(), lots.end(), [](const CityLot& l) { return l.built && !l.drawnOnly; }));

    for (bool presents : {true, false}) {
        SCOPED_TRACE(presents);
        engine::AppConfig config;
        config.presentation = presents;
        engine::App app(config);
        engine::Random::InitState(11);
        for (std::size_t i = 0; i < own * 3; ++i)
            engine::Random::Range(0.0f, 1.0f);
        const float expected = engine::Random::Range(0.0f, 1.0f);

        engine::Random::InitState(11);
        engine::Node* root = engine::Instantiate(
            [&](engine::Node& n) {
                CoursePrefabs::BuildCity(n, city, theme, spans, -30.0f, 228.0f);
            },
            "City");
        EXPECT_EQ(engine::Random::Range(0.0f, 1.0f), expected);
        auto* setter = root->GetComponent<CityBackgroundsScaleSetter>();
        ASSERT_NE(setter, nullptr);
        EXPECT_EQ(setter->models.size(), own);
        EXPECT_EQ(root->ChildCount(), presents ? shown : ownBuilt);
    }
}

}  // namespace
}  // namespace velmora
