/*
 * Checks how UI rectangles map from anchors, pivot, size and offset to canvas units and then to
 * screen pixels. The canvas scale factor links the two: on the scene's starting screen one unit is
 * half a pixel. The tests build elements in a UiScene, compare corners worked out by hand, with y
 * growing upwards, and probe points just inside and outside the edges.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::UiScene;

void ExpectNear(glm::vec2 a, glm::vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

struct ScaleCase {
    int width, height;
    // 0 follows the width fit alone, 1 the height fit alone.
    float match;
    float expected;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleBlendsWidthAndHeightFitInLogSpace) {
    const ScaleCase c = GetParam();
    UiScene s;
    s.In().SetScreenSize(c.width, c.height);
    s.canvas->matchWidthOrHeight = c.match;
    // At 1080 x 960 the width fits at 1 and the height at 0.5. An even blend of their logarithms
    // gives sqrt(1 * 0.5), about 0.707, not the plain average 0.75.
    EXPECT_NEAR(s.canvas->ScaleFactor(), c.expected, 1e-4f);
    ExpectNear(s.canvas->CanvasSize(), glm::vec2(c.width, c.height) / c.expected, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{540, 960, 0.5f, 0.5f},
                                           ScaleCase{1080, 1920, 0.5f, 1.0f},
                                           ScaleCase{1080, 960, 0.0f, 1.0f},
                                           ScaleCase{1080, 960, 1.0f, 0.5f},
                                           ScaleCase{1080, 960, 0.5f, std::sqrt(0.5f)},
                                           ScaleCase{2160, 3840, 0.5f, 2.0f}));

TEST(RectTransformTest, CornerAnchoredElementMapsToScreenPixelsAndHitTests) {
    UiScene s;
    // Top-right corner, 20 / 30 units in from it, 200 × 100 units.
    RectTransform* rt = s.Element("Badge", nullptr, {1, 1}, {200, 100}, {-20, -30}, {1, 1});
    const auto c = rt->ScreenCorners();
    // The canvas is 1080 x 1920 units, so the pivot corner lies at (1060, 1890), or (530, 945) in
    // pixels. Taking off 200 x 100 units gives (430, 895).
    ExpectNear(c[0], {430, 895});  // bottom-left
    ExpectNear(c[2], {530, 945});  // top-right
    EXPECT_TRUE(rt->ContainsScreenPoint({480, 920}));
    EXPECT_FALSE(rt->ContainsScreenPoint({425, 920}));
    EXPECT_FALSE(rt->ContainsScreenPoint({480, 950}));

    // On a wider screen the element keeps its corner and its size in canvas units.
    s.In().SetScreenSize(1080, 960);
    const float k = s.canvas->ScaleFactor();
    const auto w = rt->ScreenCorners();
    ExpectNear(w[2], {1080 - 20 * k, 960 - 30 * k}, 1e-2f);
    ExpectNear(w[2] - w[0], glm::vec2(200, 100) * k, 1e-2f);
}

TEST(RectTransformTest, StretchedChildrenFollowTheirParentsRect) {
    UiScene s;
    RectTransform* panel =
        s.Element("Panel", nullptr, {0.5f, 0.0f}, {800, 400}, {0, 200}, {0.5f, 0.0f});
    Node* inner = CreateNode("Inner", &panel->GetNode());
    auto* in = inner->AddComponent<RectTransform>();
    in->Stretch(50);
    // A margin of 50 on each side takes 100 off both 800 and 400.
    ExpectNear(in->Size(), {700, 300});
    const auto c = in->CanvasCorners();
    ExpectNear(c[0], {190, 250});  // panel spans x 140..940, y 200..600
    ExpectNear(c[2], {890, 550});
    // Anchors along one axis only: the right half of the panel, full height.
    Node* half = CreateNode("Half", &panel->GetNode());
    auto* h = half->AddComponent<RectTransform>();
    h->SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
    // With no size delta the rect is exactly the area between its anchors.
    h->SetSizeDelta({0, 0});
    const auto hc = h->CanvasCorners();
    ExpectNear(hc[0], {540, 200});
    ExpectNear(hc[2], {940, 600});
}

TEST(RectTransformTest, ScaleAndRotationApplyAroundThePivot) {
    UiScene s;
    RectTransform* rt = s.Element("Bar", nullptr, {0.5f, 0.5f}, {400, 100});
    Node& n = rt->GetNode();
    n.SetLocalEulerAngles({0, 0, 90});
    // Now 100 wide and 400 tall around the screen centre (270, 480).
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 480 + 90}));
    EXPECT_FALSE(rt->ContainsScreenPoint({270 + 90, 480}));
    n.SetLocalEulerAngles({0, 0, 0});
    n.SetLocalScale({2, 2, 1});
    EXPECT_TRUE(rt->ContainsScreenPoint({270 + 190, 480}));  // 800 units wide = 400 px
    EXPECT_FALSE(rt->ContainsScreenPoint({270 + 210, 480}));
    // Scaled to nothing, the element has no area, so even its centre must miss.
    n.SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint({270, 480}));
}

}  // namespace
}  // namespace engine
