#pragma once

#include <cstddef>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Node;
class Object;

// Creating tweens, sequences and delayed calls, and acting on all of them at once.
// Everything here runs on the app's tween system (engine::TweenSystem), which advances
// in the app frame after routines; with no app running a creation logs an error and
// returns an inactive handle.
//
//   scaleTween.Kill();
//   scaleTween = Tween::DoScale(node, 0.0f, 0.3f).SetEase(Ease::InBack).OnComplete([this] {
//       GetNode().SetActive(false);
//   });
//
// A getter/setter tween that reaches into a component or node must be bound to it with
// SetTarget(this), so that destroying the object (a scene change included) kills the
// tween instead of leaving it to write into freed memory; node shortcuts bind themselves.
//
// The default ease is OutQuad. A duration of 0 lands on the end value at the first
// update; a negative duration or a loop count below -1 is logged once and read as 0 / -1.
class Tween {
  public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Generic getter/setter tweens. Pass the end value with the tween's own type
    // (1.0f, not 1, for a float tween). Vector 4 covers colours (r, g, b, a).
    static TweenHandle To(InlineFunction<float()> getter, InlineFunction<void(float)> setter,
                          float end, float duration);
    static TweenHandle To(InlineFunction<int()> getter, InlineFunction<void(int)> setter, int end,
                          float duration);
    static TweenHandle To(InlineFunction<glm::vec2()> getter,
                          InlineFunction<void(glm::vec2)> setter, glm::vec2 end, float duration);
    static TweenHandle To(InlineFunction<glm::vec3()> getter,
                          InlineFunction<void(glm::vec3)> setter, glm::vec3 end, float duration);
    static TweenHandle To(InlineFunction<glm::vec4()> getter,
                          InlineFunction<void(glm::vec4)> setter, glm::vec4 end, float duration);
    // Orientation along the shortest way.
    static TweenHandle To(InlineFunction<glm::quat()> getter,
                          InlineFunction<void(glm::quat)> setter, glm::quat end, float duration);
    // A tween of nothing but time: its callbacks (OnUpdate, OnComplete) are the point.
    static TweenHandle Interval(float duration);

    // Node shortcuts; each binds the tween to its node.
    static TweenHandle DoScale(Node& node, glm::vec3 end, float duration);
    static TweenHandle DoScale(Node& node, float uniformEnd, float duration);
    static TweenHandle DoMove(Node& node, glm::vec3 end, float duration);
    static TweenHandle DoLocalMove(Node& node, glm::vec3 end, float duration);
    static TweenHandle DoLocalMoveX(Node& node, float end, float duration);
    static TweenHandle DoLocalMoveY(Node& node, float end, float duration);
    static TweenHandle DoLocalMoveZ(Node& node, float end, float duration);
    // Rotations in Euler degrees (the engine's z, x, y order).
    static TweenHandle DoRotate(Node& node, glm::vec3 endDegrees, float duration,
                                RotateMode mode = RotateMode::Fast);
    static TweenHandle DoLocalRotate(Node& node, glm::vec3 endDegrees, float duration,
                                     RotateMode mode = RotateMode::Fast);
    static TweenHandle DoRotateQuaternion(Node& node, glm::quat end, float duration);
    static TweenHandle DoLocalRotateQuaternion(Node& node, glm::quat end, float duration);

    // Punch: swings from the start towards start + punch and back, vibrato times over the
    // duration, each swing past the start by elasticity (0..1) of the one before, and
    // ends exactly on the start value. The ease shapes the time.
    static TweenHandle Punch(InlineFunction<glm::vec3()> getter,
                             InlineFunction<void(glm::vec3)> setter, glm::vec3 punch,
                             float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle Punch(InlineFunction<glm::vec2()> getter,
                             InlineFunction<void(glm::vec2)> setter, glm::vec2 punch,
                             float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle DoPunchPosition(Node& node, glm::vec3 punch, float duration,
                                       int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle DoPunchScale(Node& node, glm::vec3 punch, float duration, int vibrato = 10,
                                    float elasticity = 1.0f);
    static TweenHandle DoPunchRotation(Node& node, glm::vec3 punchDegrees, float duration,
                                       int vibrato = 10, float elasticity = 1.0f);

    // Shake: random jolts around the start value, up to strength on each axis, vibrato
    // jolts per second (at least two), each turning up to randomness degrees (0..180)
    // away from the opposite of the one before; with fadeOut they shrink to nothing.
    // Snapping rounds the value to whole numbers. Ends exactly on the start value. The
    // jolts come from engine::Random, so a seeded run repeats them.
    static TweenHandle Shake(InlineFunction<glm::vec3()> getter,
                             InlineFunction<void(glm::vec3)> setter, float duration,
                             glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                             bool snapping = false, bool fadeOut = true);
    static TweenHandle Shake(InlineFunction<glm::vec2()> getter,
                             InlineFunction<void(glm::vec2)> setter, float duration,
                             glm::vec2 strength, int vibrato = 10, float randomness = 90.0f,
                             bool snapping = false, bool fadeOut = true);
    static TweenHandle DoShakePosition(Node& node, float duration, glm::vec3 strength,
                                       int vibrato = 10, float randomness = 90.0f,
                                       bool snapping = false, bool fadeOut = true);
    static TweenHandle DoShakeRotation(Node& node, float duration, glm::vec3 strengthDegrees,
                                       int vibrato = 10, float randomness = 90.0f,
                                       bool fadeOut = true);

    static Sequence NewSequence();

    // Calls callback once after the delay. Real time (the default) ignores the time
    // scale. Kill the handle to cancel.
    static TweenHandle DelayedCall(float seconds, InlineFunction<void()> callback,
                                   bool realTime = true);

    // Every live tween, sequence and delayed call.
    static void KillAll(bool complete = false);
    // Finite tweens jump to their end state and fire their completion once; endless ones
    // stop. Then all are gone.
    static void CompleteAll();
    // Every tween bound to target (see TweenHandle::SetTarget); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static std::size_t ActiveCount();
};

}  // namespace engine
