#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/camera/RacerFade.h"

namespace velmora {
namespace {

TEST(RacerFade, FadeTargetsByDistanceAndWay) {
    using L = RacerFade;
    struct FadeCase {
        std::string name;
        float distance;
        bool inTheWay;
        bool room;
        float label;
        float body;
    };
    const float mid = L::kFadedBody;
    const float lens = L::kLensBody;
    const std::vector<FadeCase> cases = {
        {"far and clear", 20.0f, false, true, 1.0f, 1.0f},
        {"far, no room for its label", 20.0f, false, false, 0.0f, 1.0f},
        {"far but in front of the player", 20.0f, true, true, 0.0f, mid},
        {"nearing the lens: label first", L::kLabelHideDistance - 0.1f, false, true, 0.0f, 1.0f},
        {"just inside the body's fade", L::kBodyFadeDistance - 0.01f, false, true, 0.0f, mid},
        {"at the lens", L::kLensDistance, false, true, 0.0f, lens},
        {"behind the lens plane", 0.5f, false, true, 0.0f, lens},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const L::Fade f = L::FadeTargets(c.distance, c.inTheWay, c.room);
        EXPECT_NEAR(f.label, c.label, 0.02f);
        EXPECT_NEAR(f.body, c.body, 0.02f);
        // A body that fades never keeps its label.
        if (f.body < 1.0f) {
            EXPECT_EQ(f.label, 0.0f);
        }
    }
    // Nearer the lens, thinner the ghost.
    EXPECT_LT(L::FadeTargets(2.5f, false, true).body, L::FadeTargets(4.0f, false, true).body);
}

TEST(RacerFade, LabelsFadeBeforeBodiesAndComeBackAfterThem) {
    using L = RacerFade;
    struct StageCase {
        std::string name;
        L::Fade wanted;
        L::Fade now;
        L::Fade out;
    };
    const std::vector<StageCase> cases = {
        {"fading in: body holds while the label shows", {0.0f, 0.2f}, {0.6f, 1.0f}, {0.0f, 1.0f}},
        {"label gone: body may fade", {0.0f, 0.2f}, {0.04f, 1.0f}, {0.0f, 0.2f}},
        {"coming back: label waits for the body", {1.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 1.0f}},
        {"body whole: label may come", {1.0f, 1.0f}, {0.0f, 0.96f}, {1.0f, 1.0f}},
        {"label hides with the body whole", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}},
        {"nothing to do", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const L::Fade out = L::Staged(c.wanted, c.now);
        EXPECT_FLOAT_EQ(out.label, c.out.label);
        EXPECT_FLOAT_EQ(out.body, c.out.body);
    }
    // A bot driven from far away to the lens and back, frame by frame, with the label
    // quicker than the body: the body is never see-through while its label still shows.
    L::Fade now;
    auto step = [&](float distance) {
        const L::Fade goal = L::Staged(L::FadeTargets(distance, false, true), now);
        now.label += (goal.label - now.label) * 0.33f;
        now.body += (goal.body - now.body) * 0.17f;
        if (now.body < 0.99f) {
            EXPECT_LE(now.label, L::kGoneAlpha + 1e-4f) << distance;
        }
    };
    for (float d = 14.0f; d > 1.0f; d -= 0.1f)
        step(d);
    EXPECT_LT(now.body, 0.2f);
    for (float d = 1.0f; d < 14.0f; d += 0.1f)
        step(d);
    for (int i = 0; i < 60; ++i)
        step(14.0f);
    EXPECT_GT(now.label, 0.99f);
    EXPECT_GT(now.body, 0.99f);
}

}  // namespace
}  // namespace velmora
