/*
 * Checks the easing curves as plain functions of time: their end points, known values in between,
 * and the effect of the optional parameters. A single parameter goes straight to Evaluate, while a
 * period needs an EaseParams whose flags say which values are set. Loops over curves name the
 * current one in the failure message.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Ease;
using engine::Easing;

std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    // Relies on the enumerators running without gaps from 0 up to InOutFlash. One added after
    // InOutFlash would not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i)
        all.push_back(static_cast<Ease>(i));
    return all;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(Easing::Name(e));
        // The comparison is exact on purpose, as tweens are expected to land on their end value
        // without rounding error. Times outside 0 to 1 are held at the nearer end.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // Parameters never move the end points either.
        for (float p : {0.95f, 1.3f, 2.0f, 3.0f, 4.0f}) {
            EXPECT_EQ(Easing::Evaluate(e, 0.0f, p), 0.0f);
            EXPECT_EQ(Easing::Evaluate(e, 1.0f, p), 1.0f);
        }
    }
}

TEST(Easing, ReferenceValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo
    // at 0.5 is 2^-5 = 0.03125, and InBounce at 0.5 is 1 - 0.765625 = 0.234375. The Flash family
    // without a parameter behaves like a linear or quadratic curve.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::Flash, 0.4f, 0.4f},
        {Ease::InFlash, 0.5f, 0.25f},
        {Ease::OutFlash, 0.5f, 0.75f},
        {Ease::InOutFlash, 0.25f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << "t=" << c.t;
    }
}

// InBack is t^2 * ((s + 1) * t - s) with overshoot s. At t = 0.5 and s = 0 that leaves 0.5^3 =
// 0.125; at t = 0.3 and s = 3 it gives 0.09 * (1.2 - 3) = -0.162.
TEST(Easing, BackOvershootIsTheParameter) {
    // No overshoot at all is a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // A larger overshoot dips further below the start.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
    // OutBack with 1.1 still passes above 1 before settling.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 1.1f), 1.0f);
}

TEST(Easing, ParametersThatACurveDoesNotTakeChangeNothing) {
    for (Ease e : {Ease::InOutBounce, Ease::InBounce, Ease::OutQuad})
        for (float t : {0.1f, 0.37f, 0.8f})
            EXPECT_EQ(Easing::Evaluate(e, t, 1.3f), Easing::Evaluate(e, t)) << Easing::Name(e);
}

TEST(Easing, ElasticSwingsPastTheEndAndTakesAmplitudeAndPeriod) {
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    engine::EaseParams wide;
    wide.hasParam = true;
    wide.param = 2.0f;
    wide.hasPeriod = true;
    wide.period = 0.5f;
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.2f, wide),
              Easing::Evaluate(Ease::OutElastic, 0.2f));
}

TEST(Easing, FlashCountsStepsThatGoToTheEndAndBack) {
    // Three flashes: end at 1/3, back at 2/3, end at 1.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f / 6.0f, 3.0f), 0.5f, 1e-5f);
    // Sampled just short of the turning point, hence the wider tolerance: 0.3333 * 3 = 0.9999 of
    // the first step.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.3333f, 3.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f, 3.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.6666f, 3.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.9999f, 3.0f), 1.0f, 1e-3f);
    // In and out shapes inside each step.
    EXPECT_NEAR(Easing::Evaluate(Ease::InFlash, 1.0f / 6.0f, 3.0f), 0.25f, 1e-5f);
    // One sixth is the middle of the first of three steps, so the shapes give 0.5^2 = 0.25 and 1 -
    // 0.5^2 = 0.75.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutFlash, 1.0f / 6.0f, 3.0f), 0.75f, 1e-5f);
}

TEST(Easing, FlashPeriodWeakensOrStrengthensLaterFlashes) {
    engine::EaseParams p;
    p.hasParam = true;
    p.param = 5.0f;
    p.hasPeriod = true;
    // Five steps last 0.2 each. Time 0.9 is therefore halfway through the fifth, a forward step,
    // where an unweakened flash would read 0.5.
    const float firstPeak = 0.1999f;  // end of the first step
    const float lastPeak = 0.9f;      // middle of the last step
    p.period = 0.8f;
    const float weakFirst = Easing::Evaluate(Ease::Flash, firstPeak, p);
    const float weakLast = Easing::Evaluate(Ease::Flash, lastPeak, p);
    EXPECT_GT(weakFirst, 0.99f);
    EXPECT_LT(weakLast, 0.5f * 0.99f);
    // A negative period turns the effect round: the first flash is weak and the last one reaches
    // its full 0.5 at mid-step.
    p.period = -0.8f;
    EXPECT_LT(Easing::Evaluate(Ease::Flash, firstPeak, p), 0.5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, lastPeak, p), 0.5f, 1e-4f);
}

}  // namespace
