/*
 * Builds the record behind each kind of tween and hands back a handle to it. A factory chooses the
 * getter, setter and plugin type, Make gets a record from the running TweenSystem, and the plugin
 * is constructed into that record. Punch and shake share OffsetPlugin and differ in the wave
 * function they give it; their base value is read later, in Capture, not when the tween is made.
 * With no system running, the factories log an error and return a handle without a record.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/rotate_vector.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/OffsetPlugin.h"
#include "engine/tween/RotationPlugin.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValuePlugin.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Used for creating tweens, where a missing system is worth an error. The kill and count functions
// ask TweenSystem::Current() themselves and stay quiet.
TweenSystem* System() {
    TweenSystem* system = TweenSystem::Current();
    if (!system)
        Log::Error("Tween: no tween system is running (create an engine::App first)");
    return system;
}

float CheckedDuration(float duration) {
    // NaN needs its own test because NaN < 0 is false.
    if (duration < 0.0f || std::isnan(duration)) {
        TweenSystem::ReportCallerError("a negative duration reads as 0");
        return 0.0f;
    }
    return duration;
}

// A fresh record with the defaults every tween starts from; null with no system.
TweenRecord* Make(TweenRecord::Kind kind, float duration, TweenHandle& handle) {
    TweenSystem* system = System();
    if (!system)
        return nullptr;
    TweenRecord& record = system->Create(kind, handle);
    record.duration = CheckedDuration(duration);
    record.ease = Tween::kDefaultEase;
    return &record;
}

// A tween animated by a plugin of type P built from args; bound to target when given.
template <class P, class... A>
TweenHandle MakeWith(float duration, const Object* target, A&&... args) {
    // Stays empty if Make fails, and the caller then gets an empty handle as well.
    TweenHandle h;
    TweenRecord* record = Make(TweenRecord::Kind::Tween, duration, h);
    if (!record)
        return {};
    // Make has just returned a record, so there is a current system here.
    record->EmplacePlugin<P>(TweenSystem::Current()->PluginPool(), std::forward<A>(args)...);
    if (target)
        h.SetTarget(target);
    return h;
}

// Callers name T themselves, since it cannot be deduced from a lambda passed as an InlineFunction.
template <class T>
TweenHandle MakeValue(InlineFunction<T()> getter, InlineFunction<void(T)> setter, T end,
                      float duration, const Object* target = nullptr) {
    // Checked before a record is made, so a tween that could not read or write its value never
    // reaches the system.
    if (!getter || !setter) {
        Log::Error("Tween: a tween needs both a getter and a setter");
        return {};
    }
    return MakeWith<ValuePlugin<T>>(duration, target, std::move(getter), std::move(setter), end);
}

// Offsets of punch and shake, for 2- and 3-component vectors.
template <class Base, class V>
V PunchWave(const OffsetPlugin<Base, V>& p, float u) {
    // Vibrato is the number of full swings over the whole duration, at least one. Being a whole
    // number, it brings the sine back to zero at u = 1.
    const float cycles = static_cast<float>(std::max(1, p.vibrato));
    float s = std::sin(kTwoPi * cycles * u);
    // Elasticity scales only the swing against the punch direction: 0 removes it, 1 leaves it as
    // strong as the forward swing.
    if (s < 0.0f)
        s *= std::clamp(p.elasticity, 0.0f, 1.0f);
    // The swings fade linearly. With vibrato 2 and elasticity 0.5, the first peak at u = 0.125 is
    // 0.875 of the amount, and the first backswing at u = 0.375 is -0.5 * 0.625 = -0.3125 of it.
    return p.amount * (s * (1.0f - u));
}

// Gives a direction of length 1. The branch must be if constexpr, because V(cos, sin) does not
// compile for three components.
template <class V>
V RandomDirection() {
    if constexpr (V::length() == 2) {
        const float a = Random::Range(0.0f, kTwoPi);
        return V(std::cos(a), std::sin(a));
    } else {
        return Random::OnUnitSphere();
    }
}

// The opposite of `previous`, turned by up to `randomness` degrees.
template <class V>
V NextDirection(const V& previous, float randomness) {
    // Randomness 0 gives an exact reversal on each jolt, while 180 allows any direction.
    const float turn = glm::radians(Random::Range(-randomness, randomness));
    if constexpr (V::length() == 2) {
        return glm::rotate(-previous, turn);
    } else {
        // The cross product is perpendicular to previous, so turning about it swings the direction
        // by the full angle. Any other axis would turn it by less.
        glm::vec3 axis = glm::cross(previous, Random::OnUnitSphere());
        // A random vector almost parallel to previous gives no usable axis, so z is tried instead.
        // If previous lies along z as well, x is perpendicular to it. Without these steps
        // normalize would divide by nearly zero.
        if (glm::length(axis) < 1e-4f)
            axis = glm::cross(previous, glm::vec3(0.0f, 0.0f, 1.0f));
        if (glm::length(axis) < 1e-4f)
            axis = glm::vec3(1.0f, 0.0f, 0.0f);
        return glm::rotate(-previous, turn, glm::normalize(axis));
    }
}

// Scales a direction onto the strength box, so an axis left at 0 strength stays still
// and a single-axis shake always jolts by its full strength.
template <class V>
V OntoStrength(const V& dir, const V& strength) {
    // With strength (2, 0, 0) and direction (0.6, 0.8, 0), the masked direction is (0.6, 0, 0)
    // with length 0.6, and the result is (2, 0, 0).
    V masked = dir;
    for (int i = 0; i < V::length(); ++i)
        if (strength[i] == 0.0f)
            masked[i] = 0.0f;
    const float len = glm::length(masked);
    // The direction has almost nothing on the axes that may move, so the full strength is used as
    // it is. A strength of zero on all axes also ends here and gives no offset.
    if (len < 1e-4f)
        return strength;
    return strength * (masked / len);
}

// Runs from the plugin's Capture, so each capture draws a new random path.
template <class Base, class V>
void PrepareShake(OffsetPlugin<Base, V>& p) {
    // For a shake, vibrato counts segments per second, unlike a punch: 10 over 0.55 seconds gives
    // 5.5, cut to 5. At least two are needed, one to move out and one to come back, and the fade
    // below divides by segments - 1.
    const int segments = std::max(2, static_cast<int>(static_cast<float>(p.vibrato) * p.duration));
    const float randomness = std::clamp(p.randomness, 0.0f, 180.0f);
    // Sets every waypoint to zero and reuses the vector's storage when it is large enough, as it
    // can be when it comes from the pool.
    p.waypoints.assign(static_cast<std::size_t>(segments), V(0.0f));
    V dir = RandomDirection<V>();
    for (int k = 0; k < segments - 1; ++k) {
        if (k > 0)
            dir = NextDirection(dir, randomness);
        // With 5 segments the four jolts have strengths 1, 0.75, 0.5 and 0.25.
        const float fade =
            p.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(segments - 1) : 1.0f;
        p.waypoints[static_cast<std::size_t>(k)] = OntoStrength(dir, p.amount) * fade;
    }
    // The last segment always returns to the start.
}

// Moves in straight lines from waypoint to waypoint, beginning at zero. It draws no random numbers
// itself, so the same u gives the same offset until the next Capture.
template <class Base, class V>
V ShakeWave(const OffsetPlugin<Base, V>& p, float u) {
    const std::size_t n = p.waypoints.size();
    // There are no waypoints until PrepareShake has run.
    if (n == 0)
        return V(0.0f);
    const float pos = u * static_cast<float>(n);
    // The min guards against u * n rounding up to n when u is just below 1.
    const std::size_t k = std::min(n - 1, static_cast<std::size_t>(pos));
    const V a = k == 0 ? V(0.0f) : p.waypoints[k - 1];
    // With 5 waypoints and u = 0.5, pos is 2.5 and k is 2, so the offset is halfway between
    // waypoints 1 and 2.
    return a + (p.waypoints[k] - a) * (pos - static_cast<float>(k));
}

// A punch or shake; set(plugin) fills in its wave parameters before it can start.
template <class Base, class V, class Set>
TweenHandle MakeOffset(typename OffsetPlugin<Base, V>::Getter getter,
                       typename OffsetPlugin<Base, V>::Writer writer,
                       typename OffsetPlugin<Base, V>::Wave wave,
                       typename OffsetPlugin<Base, V>::Prepare prepare, float duration,
                       const Object* target, Set&& set) {
    using P = OffsetPlugin<Base, V>;
    // Follows the steps of MakeWith, but keeps the plugin reference so that its public fields can
    // be set after construction.
    TweenHandle h;
    TweenRecord* record = Make(TweenRecord::Kind::Tween, duration, h);
    if (!record)
        return {};
    TweenPluginPool& pool = TweenSystem::Current()->PluginPool();
    P& plugin =
        record->EmplacePlugin<P>(pool, std::move(getter), std::move(writer), wave, prepare, &pool);
    set(plugin);
    // PrepareShake needs the duration for its segment count. CheckedDuration corrected only the
    // record's copy, so the raw value is clamped again here.
    plugin.duration = std::max(0.0f, duration);
    if (target)
        h.SetTarget(target);
    return h;
}

template <class V>
TweenHandle PunchOffset(typename OffsetPlugin<V, V>::Getter getter,
                        typename OffsetPlugin<V, V>::Writer writer, V punch, float duration,
                        int vibrato, float elasticity, const Object* target) {
    // Capturing by reference is fine because MakeOffset calls the lambda before it returns and
    // does not keep it. There is no prepare function, so the plugin takes no waypoint list from
    // the pool.
    return MakeOffset<V, V>(std::move(getter), std::move(writer), &PunchWave<V, V>, nullptr,
                            duration, target, [&](OffsetPlugin<V, V>& p) {
                                p.amount = punch;
                                p.vibrato = vibrato;
                                p.elasticity = elasticity;
                            });
}

template <class V>
TweenHandle ShakeOffset(typename OffsetPlugin<V, V>::Getter getter,
                        typename OffsetPlugin<V, V>::Writer writer, float duration, V strength,
                        int vibrato, float randomness, bool snapping, bool fadeOut,
                        const Object* target) {
    // Passing PrepareShake is what makes the plugin take a waypoint list from the pool and fill it
    // at Capture.
    return MakeOffset<V, V>(std::move(getter), std::move(writer), &ShakeWave<V, V>,
                            &PrepareShake<V, V>, duration, target, [&](OffsetPlugin<V, V>& p) {
                                p.amount = strength;
                                p.vibrato = vibrato;
                                p.randomness = randomness;
                                p.snapping = snapping;
                                p.fadeOut = fadeOut;
                            });
}

template <class V>
TweenHandle PunchValue(InlineFunction<V()> getter, InlineFunction<void(V)> setter, V punch,
                       float duration, int vibrato, float elasticity) {
    // The plugin calls the setter without testing it, so an empty one has to be turned away here.
    if (!getter || !setter) {
        Log::Error("Tween: a punch needs both a getter and a setter");
        return {};
    }
    // The setter goes into the plugin as it is: wrapping it in a writer would allocate.
    return MakeOffset<V, V>(std::move(getter), nullptr, &PunchWave<V, V>, nullptr, duration,
                            nullptr, [&](OffsetPlugin<V, V>& p) {
                                // The writer is null, so the plugin falls back to this setter with
                                // base + offset. That path exists only where base and offset have
                                // the same type.
                                p.setter = std::move(setter);
                                p.amount = punch;
                                p.vibrato = vibrato;
                                p.elasticity = elasticity;
                            });
}

template <class V>
TweenHandle ShakeValue(InlineFunction<V()> getter, InlineFunction<void(V)> setter, float duration,
                       V strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    if (!getter || !setter) {
        Log::Error("Tween: a shake needs both a getter and a setter");
        return {};
    }
    // The null writer again sends the result to the setter, which is moved in by the lambda below.
    return MakeOffset<V, V>(std::move(getter), nullptr, &ShakeWave<V, V>, &PrepareShake<V, V>,
                            duration, nullptr, [&](OffsetPlugin<V, V>& p) {
                                p.setter = std::move(setter);
                                p.amount = strength;
                                p.vibrato = vibrato;
                                p.randomness = randomness;
                                p.snapping = snapping;
                                p.fadeOut = fadeOut;
                            });
}

// A node's local rotation with an Euler offset (degrees) on top.
OffsetPlugin<glm::quat, glm::vec3>::Getter LocalRotationGetter(Node& node) {
    // Captures a plain pointer, which does not keep the node alive.
    Node* n = &node;
    return [n] { return n->LocalRotation(); };
}
OffsetPlugin<glm::quat, glm::vec3>::Writer LocalRotationWriter(Node& node) {
    Node* n = &node;
    return [n](const glm::quat& base, const glm::vec3& offset) {
        // A zero offset writes the base itself, so the node gets back exactly the rotation it
        // started from, with no rounding. Otherwise the offset is multiplied on the right and
        // turns the node about its own axes.
        n->SetLocalRotation(offset == glm::vec3(0.0f) ? base : base * EulerToQuat(offset));
    };
}

}  // namespace

TweenHandle Tween::To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end,
                      float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tween::To(InlineFunction<int()> getter, InlineFunction<void(int)> setter, int end,
                      float duration) {
    return MakeValue<int>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tween::To(InlineFunction<glm::vec2()> getter, InlineFunction<void(glm::vec2)> setter,
                      glm::vec2 end, float duration) {
    return MakeValue<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tween::To(InlineFunction<glm::vec3()> getter, InlineFunction<void(glm::vec3)> setter,
                      glm::vec3 end, float duration) {
    return MakeValue<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tween::To(InlineFunction<glm::vec4()> getter, InlineFunction<void(glm::vec4)> setter,
                      glm::vec4 end, float duration) {
    return MakeValue<glm::vec4>(std::move(getter), std::move(setter), end, duration);
}
TweenHandle Tween::To(InlineFunction<glm::quat()> getter, InlineFunction<void(glm::quat)> setter,
                      glm::quat end, float duration) {
    // Quaternions use QuaternionPlugin rather than ValuePlugin, so this overload bypasses
    // MakeValue and must repeat its check.
    if (!getter || !setter) {
        Log::Error("Tween: a tween needs both a getter and a setter");
        return {};
    }
    return MakeWith<QuaternionPlugin>(duration, nullptr, std::move(getter), std::move(setter), end);
}

// The record gets no plugin, so it takes up time without writing any value.
TweenHandle Tween::Interval(float duration) {
    TweenHandle h;
    Make(TweenRecord::Kind::Tween, duration, h);
    return h;
}

TweenHandle Tween::DoScale(Node& node, glm::vec3 end, float duration) {
    Node* n = &node;
    // The node is both captured by the lambdas and passed as target; the target is what
    // Kill(target) goes by.
    return MakeValue<glm::vec3>([n] { return n->LocalScale(); },
                                [n](glm::vec3 v) { n->SetLocalScale(v); }, end, duration, n);
}
TweenHandle Tween::DoScale(Node& node, float uniformEnd, float duration) {
    return DoScale(node, glm::vec3(uniformEnd), duration);
}
TweenHandle Tween::DoMove(Node& node, glm::vec3 end, float duration) {
    Node* n = &node;
    // Reads and writes the world position, while DoLocalMove stays in the parent's space. Both
    // ends of the tween must be in the same space.
    return MakeValue<glm::vec3>([n] { return n->Position(); },
                                [n](glm::vec3 v) { n->SetPosition(v); }, end, duration, n);
}
TweenHandle Tween::DoLocalMove(Node& node, glm::vec3 end, float duration) {
    Node* n = &node;
    return MakeValue<glm::vec3>([n] { return n->LocalPosition(); },
                                [n](glm::vec3 v) { n->SetLocalPosition(v); }, end, duration, n);
}

namespace {
TweenHandle LocalMoveAxis(Node& node, int axis, float end, float duration) {
    Node* n = &node;
    return MakeValue<float>([n, axis] { return n->LocalPosition()[axis]; },
                            [n, axis](float v) {
                                // Reads the position again at each write and replaces one
                                // component. Tweens on the other axes can therefore run at the
                                // same time; a position stored at the start would undo their
                                // changes.
                                glm::vec3 p = n->LocalPosition();
                                p[axis] = v;
                                n->SetLocalPosition(p);
                            },
                            end, duration, n);
}
}  // namespace

TweenHandle Tween::DoLocalMoveX(Node& node, float end, float duration) {
    return LocalMoveAxis(node, 0, end, duration);
}
TweenHandle Tween::DoLocalMoveY(Node& node, float end, float duration) {
    return LocalMoveAxis(node, 1, end, duration);
}
TweenHandle Tween::DoLocalMoveZ(Node& node, float end, float duration) {
    return LocalMoveAxis(node, 2, end, duration);
}

TweenHandle Tween::DoRotate(Node& node, glm::vec3 endDegrees, float duration, RotateMode mode) {
    // The first &node is the target for MakeWith and the second goes to the plugin's constructor.
    // The flag after it chooses world rotation; DoLocalRotate passes true.
    return MakeWith<RotationPlugin>(duration, &node, &node, false, endDegrees, mode);
}
TweenHandle Tween::DoLocalRotate(Node& node, glm::vec3 endDegrees, float duration,
                                 RotateMode mode) {
    return MakeWith<RotationPlugin>(duration, &node, &node, true, endDegrees, mode);
}
TweenHandle Tween::DoRotateQuaternion(Node& node, glm::quat end, float duration) {
    Node* n = &node;
    // MakeWith forwards its arguments with the types they have, so the lambdas are turned into
    // InlineFunction here.
    return MakeWith<QuaternionPlugin>(
        duration, n, InlineFunction<glm::quat()>([n] { return n->Rotation(); }),
        InlineFunction<void(glm::quat)>([n](glm::quat q) { n->SetRotation(q); }), end);
}
TweenHandle Tween::DoLocalRotateQuaternion(Node& node, glm::quat end, float duration) {
    Node* n = &node;
    return MakeWith<QuaternionPlugin>(
        duration, n, InlineFunction<glm::quat()>([n] { return n->LocalRotation(); }),
        InlineFunction<void(glm::quat)>([n](glm::quat q) { n->SetLocalRotation(q); }), end);
}

TweenHandle Tween::Punch(InlineFunction<glm::vec3()> getter, InlineFunction<void(glm::vec3)> setter,
                         glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return PunchValue<glm::vec3>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                 elasticity);
}
TweenHandle Tween::Punch(InlineFunction<glm::vec2()> getter, InlineFunction<void(glm::vec2)> setter,
                         glm::vec2 punch, float duration, int vibrato, float elasticity) {
    return PunchValue<glm::vec2>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                 elasticity);
}
// The node shortcuts write the node straight from the offset, with no setter in between.
TweenHandle Tween::DoPunchPosition(Node& node, glm::vec3 punch, float duration, int vibrato,
                                   float elasticity) {
    Node* n = &node;
    // The writer adds the offset to the base from Capture, not to the current position, so offsets
    // do not pile up from frame to frame. Anything else that moves the node meanwhile is
    // overwritten.
    return PunchOffset<glm::vec3>(
        [n] { return n->LocalPosition(); },
        [n](const glm::vec3& b, const glm::vec3& o) { n->SetLocalPosition(b + o); }, punch,
        duration, vibrato, elasticity, n);
}
TweenHandle Tween::DoPunchScale(Node& node, glm::vec3 punch, float duration, int vibrato,
                                float elasticity) {
    Node* n = &node;
    return PunchOffset<glm::vec3>(
        [n] { return n->LocalScale(); },
        [n](const glm::vec3& b, const glm::vec3& o) { n->SetLocalScale(b + o); }, punch, duration,
        vibrato, elasticity, n);
}
TweenHandle Tween::DoPunchRotation(Node& node, glm::vec3 punchDegrees, float duration, int vibrato,
                                   float elasticity) {
    // Goes to MakeOffset directly because PunchOffset uses one type for both base and offset, and
    // here a quaternion carries an offset in degrees.
    return MakeOffset<glm::quat, glm::vec3>(LocalRotationGetter(node), LocalRotationWriter(node),
                                            &PunchWave<glm::quat, glm::vec3>, nullptr, duration,
                                            &node, [&](OffsetPlugin<glm::quat, glm::vec3>& p) {
                                                p.amount = punchDegrees;
                                                p.vibrato = vibrato;
                                                p.elasticity = elasticity;
                                            });
}

TweenHandle Tween::Shake(InlineFunction<glm::vec3()> getter, InlineFunction<void(glm::vec3)> setter,
                         float duration, glm::vec3 strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    return ShakeValue<glm::vec3>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                 randomness, snapping, fadeOut);
}
TweenHandle Tween::Shake(InlineFunction<glm::vec2()> getter, InlineFunction<void(glm::vec2)> setter,
                         float duration, glm::vec2 strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    return ShakeValue<glm::vec2>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                 randomness, snapping, fadeOut);
}
TweenHandle Tween::DoShakePosition(Node& node, float duration, glm::vec3 strength, int vibrato,
                                   float randomness, bool snapping, bool fadeOut) {
    Node* n = &node;
    // Snapping rounds the offset, not the final position, so a node that starts at 0.5 moves in
    // whole steps from 0.5.
    return ShakeOffset<glm::vec3>(
        [n] { return n->LocalPosition(); },
        [n](const glm::vec3& b, const glm::vec3& o) { n->SetLocalPosition(b + o); }, duration,
        strength, vibrato, randomness, snapping, fadeOut, n);
}
TweenHandle Tween::DoShakeRotation(Node& node, float duration, glm::vec3 strengthDegrees,
                                   int vibrato, float randomness, bool fadeOut) {
    // Rotation has no snapping argument, so the plugin's default of false stays in force.
    return MakeOffset<glm::quat, glm::vec3>(LocalRotationGetter(node), LocalRotationWriter(node),
                                            &ShakeWave<glm::quat, glm::vec3>,
                                            &PrepareShake<glm::quat, glm::vec3>, duration, &node,
                                            [&](OffsetPlugin<glm::quat, glm::vec3>& p) {
                                                p.amount = strengthDegrees;
                                                p.vibrato = vibrato;
                                                p.randomness = randomness;
                                                p.fadeOut = fadeOut;
                                            });
}

Sequence Tween::NewSequence() {
    TweenHandle h;
    // Starts with zero duration; placing items and intervals makes it grow.
    Make(TweenRecord::Kind::Sequence, 0.0f, h);
    // A sequence's own clock runs straight unless asked otherwise.
    h.SetEase(Ease::Linear);
    return Sequence(h);
}

TweenHandle Tween::DelayedCall(float seconds, InlineFunction<void()> callback, bool realTime) {
    TweenHandle h;
    Make(TweenRecord::Kind::Callback, 0.0f, h);
    // The wait is the tween's delay. The record itself lasts no time, so it completes once the
    // delay is over, and the callback is run by that completion.
    h.SetDelay(seconds).SetUpdate(realTime).OnComplete(std::move(callback));
    return h;
}

void Tween::KillAll(bool complete) {
    if (TweenSystem* system = TweenSystem::Current())
        system->KillAll(complete);
}

void Tween::CompleteAll() {
    // The same as KillAll, but with the complete flag set.
    KillAll(true);
}

int Tween::Kill(const Object* target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    // Without a system there is nothing to kill, so the count is 0 and no error is logged.
    return system ? system->KillTarget(target, complete) : 0;
}

std::size_t Tween::ActiveCount() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->ActiveCount() : 0;
}

}  // namespace engine
