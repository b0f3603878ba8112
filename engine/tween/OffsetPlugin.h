#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

// Punch and shake: an offset that starts and ends at exactly zero, written on top of a
// base value read at start. Base may differ from the offset type (a rotation's base is a
// quaternion, its offset Euler degrees).
template <class Base, class V>
class OffsetPlugin : public TweenPlugin {
  public:
    using Getter = InlineFunction<Base()>;
    using Writer = InlineFunction<void(const Base& base, const V& offset)>;
    // Without a writer, base + offset goes to this setter (a value's own punch or shake).
    using Setter = InlineFunction<void(V)>;
    // Computes the offset at eased time u in (0, 1); the waypoints are those of a shake.
    using Wave = V (*)(const OffsetPlugin& self, float u);
    using Prepare = void (*)(OffsetPlugin& self);

    // With a pool, a shake's waypoints are kept there for the next one.
    OffsetPlugin(Getter getter, Writer writer, Wave wave, Prepare prepare = nullptr,
                 TweenPluginPool* pool = nullptr)
        : getter_(std::move(getter)),
          writer_(std::move(writer)),
          wave_(wave),
          prepare_(prepare),
          pool_(pool) {
        if (pool_ && prepare_)
            waypoints = pool_->TakePoints<V>();
    }
    ~OffsetPlugin() override {
        if (pool_)
            pool_->GivePoints(std::move(waypoints));
    }
    OffsetPlugin(const OffsetPlugin&) = delete;
    OffsetPlugin& operator=(const OffsetPlugin&) = delete;

    void Capture(bool, bool) override {
        base_ = getter_();
        if (prepare_)
            prepare_(*this);
    }

    void Apply(int, float eased) override {
        if (eased <= 0.0f || eased >= 1.0f)
            return Write(V(0.0f));
        V offset = wave_(*this, eased);
        if (snapping)
            for (int i = 0; i < V::length(); ++i)
                offset[i] = std::round(offset[i]);
        Write(offset);
    }

    // Wave parameters.
    V amount{0.0f};  // punch vector or shake strength
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    float duration = 0.0f;
    bool fadeOut = true;
    bool snapping = false;
    std::vector<V> waypoints;  // shake: the offset reached at the end of each segment
    Setter setter;

  private:
    void Write(const V& offset) {
        if (writer_) {
            writer_(base_, offset);
        } else if constexpr (std::is_same_v<Base, V>) {
            setter(base_ + offset);
        }
    }

    Getter getter_;
    Writer writer_;
    Wave wave_;
    Prepare prepare_;
    TweenPluginPool* pool_;
    Base base_{};
};

}  // namespace engine
