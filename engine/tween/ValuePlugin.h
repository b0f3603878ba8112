/*
 * Plugins that tween a value through a getter and a setter. Capture reads the current value once
 * and fixes both ends of the change; each Apply then computes a value from the cycle and eased
 * fraction alone and hands it to the setter. Capture must come first, since until then both ends
 * hold their defaults. Nothing accumulates between calls, so time may jump or run backwards.
 */
#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/InlineFunction.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

// A getter/setter tween of one value type; incremental cycles add the change again.
template <class T>
class ValuePlugin : public TweenPlugin {
  public:
    ValuePlugin(InlineFunction<T()> getter, InlineFunction<void(T)> setter, T given)
        : getter_(std::move(getter)), setter_(std::move(setter)), given_(given) {}

    void Capture(bool relative, bool from) override {
        const T current = getter_();
        // A from tween ends at the current value: with current 10 and given 3, relative runs 13 to
        // 10, otherwise 3 to 10.
        if (from) {
            start_ = relative ? current + given_ : given_;
            end_ = current;
        } else {
            start_ = current;
            end_ = relative ? current + given_ : given_;
        }
    }

    void Apply(int cycle, float eased) override { setter_(Value(cycle, eased)); }

    T Value(int cycle, float eased) const {
        // The ends are returned as stored, since float interpolation could miss them slightly.
        if (cycle == 0 && eased == 1.0f)
            return end_;
        if (cycle == 0 && eased == 0.0f)
            return start_;
        // From 10 to 20, cycle 2 at eased 0.5 gives x = 2.5 and the value 35.
        const float x = static_cast<float>(cycle) + eased;
        if constexpr (std::is_same_v<T, int>) {
            const float v = static_cast<float>(start_) + static_cast<float>(end_ - start_) * x;
            // Rounds to nearest; a plain cast would cut 1.9 to 1.
            return static_cast<int>(std::lround(v));
        } else {
            return start_ + (end_ - start_) * x;
        }
    }

  private:
    InlineFunction<T()> getter_;
    InlineFunction<void(T)> setter_;
    T given_;
    T start_{};
    T end_{};
};

// Orientation along the shortest way; incremental cycles turn by the change again.
class QuaternionPlugin : public TweenPlugin {
  public:
    QuaternionPlugin(InlineFunction<glm::quat()> getter, InlineFunction<void(glm::quat)> setter,
                     glm::quat given)
        : getter_(std::move(getter)), setter_(std::move(setter)), given_(given) {}

    void Capture(bool relative, bool from) override {
        const glm::quat current = getter_();
        if (from) {
            // Multiplying on the right turns by given_ in the current orientation's own axes.
            start_ = relative ? current * given_ : given_;
            end_ = current;
        } else {
            start_ = current;
            end_ = relative ? current * given_ : given_;
        }
    }

    void Apply(int cycle, float eased) override {
        if (cycle == 0 && eased == 1.0f)
            return setter_(end_);
        if (cycle == 0 && eased == 0.0f)
            return setter_(start_);
        glm::quat q = glm::slerp(start_, end_, eased);
        if (cycle > 0) {
            // The change of one cycle, applied again once per finished cycle.
            const glm::quat delta = end_ * glm::inverse(start_);
            const float angle = glm::angle(delta);
            // A tiny turn has no dependable axis, so it is skipped. With 90 degrees per cycle,
            // cycle 2 adds 180 to the slerp result.
            if (angle > 1e-6f)
                q = glm::angleAxis(angle * static_cast<float>(cycle), glm::axis(delta)) * q;
        }
        setter_(glm::normalize(q));
    }

  private:
    InlineFunction<glm::quat()> getter_;
    InlineFunction<void(glm::quat)> setter_;
    glm::quat given_;
    glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat end_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
