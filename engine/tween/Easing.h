#pragma once

namespace engine {

// The named easing curves. Back eases take an overshoot, Elastic eases an amplitude and a
// period, the Flash family a flash count and a period; the other curves ignore parameters.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Parameters of one ease. Unset values read as each curve's default: overshoot 1.70158
// for Back, amplitude 1 and a period of 0.3 (0.45 in-out) for Elastic, one flash and
// period 0 for the Flash family.
struct EaseParams {
    bool hasParam = false;
    float param = 0.0f;  // overshoot, amplitude or flash count
    bool hasPeriod = false;
    float period = 0.0f;
};

// Pure curve evaluation: t in [0, 1] (clamped) to the eased progress. Every curve gives
// exactly 0 at t = 0 and exactly 1 at t = 1.
class Easing {
  public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    static float Evaluate(Ease ease, float t, const EaseParams& params = {});
    static float Evaluate(Ease ease, float t, float param);
    static const char* Name(Ease ease);
};

}  // namespace engine
