/*
 * Maps a tween's linear time to eased progress. Evaluate settles both ends first, so the formulas
 * behind it see only times strictly between 0 and 1 and need not hit 0 or 1 exactly. Simple curves
 * are written out in its switch, while the elastic, bounce and flash shapes go to the helpers
 * above it. Everything here is stateless, so the result depends on the arguments alone.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas with one curvature, each reaching 1 where it meets the next. The second has its
// low point of 0.75 at t = 1.5 / 2.75 and, at its edges, adds 7.5625 * (0.5 / 2.75)^2 = 0.25 to
// get back to 1. Changing one constant alone makes the curve jump at a seam.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Elastic(Ease ease, float t, const EaseParams& p) {
    const bool inOut = ease == Ease::InOutElastic;
    // The period is a divisor below, so zero or a negative value falls back to the default.
    float period = p.hasPeriod && p.period > 0.0f ? p.period : (inOut ? 0.45f : 0.3f);
    float amplitude = p.hasParam ? p.param : 1.0f;
    float s;
    // asin needs an argument of at most 1, so a smaller amplitude is raised to 1. A quarter period
    // is also what the other branch gives for amplitude 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        s = period / 4.0f;
    } else {
        // Shifts the sine so that amplitude * sin(s * 2 * pi / period) is 1, which makes the curve
        // meet its end value. With amplitude 2 and period 0.3, asin(0.5) is pi / 6 and s is 0.025.
        s = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    const auto wave = [&](float u) {
        return amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
    };
    switch (ease) {
        case Ease::InElastic:
            return -wave(t - 1.0f);
        case Ease::OutElastic:
            // Mirror of the in curve.
            return 1.0f +
                   amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
        default: {
            // u runs from -1 to 1. At u = 0 the wave is -1, so both halves give 0.5 and join
            // there.
            const float u = t * 2.0f - 1.0f;
            if (u < 0.0f)
                return -0.5f * wave(u);
            return 1.0f + 0.5f * amplitude * std::pow(2.0f, -10.0f * u) *
                              std::sin((u - s) * 2.0f * kPi / period);
        }
    }
}

// The duration cut into `count` steps that go to the end value and back in turn; the
// period weakens (> 0) or strengthens (< 0) later steps.
float FlashCurve(Ease ease, float t, const EaseParams& p) {
    // Rounds to the nearest whole count; zero and negative counts become one step.
    const int count = p.hasParam ? std::max(1, static_cast<int>(std::lround(p.param))) : 1;
    const float period = p.hasPeriod ? std::clamp(p.period, -1.0f, 1.0f) : 0.0f;
    const float scaled = t * static_cast<float>(count);
    // A time just below 1 can round up to `count` when multiplied. The min keeps it in the last
    // step, with local at 1 instead of starting a step too many.
    const int step = std::min(count - 1, static_cast<int>(scaled));
    // With 4 steps and t = 0.6, scaled is 2.4, so this is step 2 at local 0.4.
    const float local = scaled - static_cast<float>(step);
    float shape;
    switch (ease) {
        case Ease::InFlash:
            shape = local * local;
            break;
        case Ease::OutFlash:
            shape = 1.0f - (1.0f - local) * (1.0f - local);
            break;
        case Ease::InOutFlash:
            shape =
                local < 0.5f ? 2.0f * local * local : 1.0f - 2.0f * (1.0f - local) * (1.0f - local);
            break;
        default:
            shape = local;
            break;
    }
    float weight = 1.0f;
    // A single step has no later ones to weigh, and count - 1 would divide by zero.
    if (count > 1 && period != 0.0f) {
        const float progress = static_cast<float>(step) / static_cast<float>(count - 1);
        // Over 5 steps, a period of 0.5 takes the weight from 1 down to 0.5, and -0.5 takes it
        // from 0.5 up to 1.
        weight = period > 0.0f ? 1.0f - period * progress : 1.0f + period * (1.0f - progress);
    }
    // Even steps run towards the end value and odd ones play the same shape backwards, so
    // neighbouring steps meet at the same height before weighting.
    const bool towardsEnd = step % 2 == 0;
    return weight * (towardsEnd ? shape : 1.0f - shape);
}

}  // namespace

// The period stays unset here, so Elastic and Flash use their default for it.
float Easing::Evaluate(Ease ease, float t, float param) {
    EaseParams p;
    p.hasParam = true;
    p.param = param;
    return Evaluate(ease, t, p);
}

float Easing::Evaluate(Ease ease, float t, const EaseParams& p) {
    // Written as a negated comparison because every comparison with NaN is false. The early
    // returns also matter for curves such as InExpo, whose formula gives 2^-10 at 0.
    if (!(t > 0.0f))
        return 0.0f;  // also catches NaN
    if (t >= 1.0f)
        return 1.0f;
    // Only the Back cases use s. Elastic and Flash have other defaults, so they get p itself.
    const float s = p.hasParam ? p.param : kDefaultOvershoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The in-out curves squeeze the in curve into the first half and its mirror image into
            // the second. Both halves must give 0.5 at t = 0.5: here 2 * 0.25 and 1 - 1 / 2.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * std::pow(t, 4.0f)
                            : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * std::pow(t, 5.0f)
                            : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t, p);
        case Ease::InBack:
            // At t = 1 the overshoot cancels out, (s + 1) - s = 1, so any s ends on target. A
            // positive s makes the curve dip below 0 first.
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const float c = s * 1.525f;
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) +
                          2.0f) /
                             2.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this is (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashCurve(ease, t, p);
    }
    // Reached only by a value outside the enum, which then plays as linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    // Indexed by the enum's value, so the order must match the declaration of Ease; a curve added
    // there needs its name at the same place here.
    static constexpr const char* kNames[] = {
        "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
        "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
        "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
    // A negative value turns into a huge index and so reads as "Unknown" too.
    const auto i = static_cast<std::size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine
