/*
 * Poses the racer by code: a clip function takes the time t, the clip length len and a Pose, and
 * writes offsets for the parts it moves. Looping clips drive their motion with Wave at period len,
 * so the last frame meets the first. One-shot clips turn t into progress u = t / len and shape it
 * with Smooth, Bump or OutBack. Make ties the functions to names, lengths and loop flags on the
 * one shared rig, and Register hands the result to the engine once.
 */
#include "velmora/units/animation/RacerClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/AnimationClips.h"
#include "engine/core/Node.h"
#include "velmora/units/animation/RacerParts.h"

namespace velmora {

namespace {

using engine::EulerToQuat;
using engine::Pose;
using P = RacerParts;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Degrees, applied as the engine's Euler angles (x pitches a hanging limb backwards and
// the torso forwards, z swings the right arm out with a positive angle, y turns).
glm::quat E(float x, float y = 0.0f, float z = 0.0f) {
    return EulerToQuat({x, y, z});
}

// Phase counts in whole cycles, not radians: 0.25 runs a quarter period ahead, so that wave starts
// at 1 instead of 0.
float Wave(float t, float period, float phase = 0.0f) {
    return std::sin(kTau * (t / period + phase));
}
// Eases from 0 to 1 with no slope at either end. The clamp lets callers pass a shifted window: (u
// - 0.1) / 0.75 is negative at the start and simply holds 0.
float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}
// Rises from 0, overshoots and settles on 1: at u = 0.5 it already gives about 1.09.
float OutBack(float u) {
    u = std::clamp(u, 0.0f, 1.0f) - 1.0f;
    constexpr float s = 1.70158f;
    return 1.0f + u * u * ((s + 1.0f) * u + s);
}
// 0 → 1 → 0 over u in [0, 1].
float Bump(float u) {
    return std::sin(std::numbers::pi_v<float> * std::clamp(u, 0.0f, 1.0f));
}

// Mirrors one angle to both arms, hence the opposite signs of z. It replaces the whole rotation of
// each arm, so anything set on the arms earlier in a clip is lost.
void ArmsOut(Pose& p, float out, float pitch = 0.0f) {
    p[P::ArmLeft].rotation = E(pitch, 0.0f, -out);
    p[P::ArmRight].rotation = E(pitch, 0.0f, out);
}

// Pulls the legs forward and bends the torso over them. An amount of 0 gives the rest pose, so
// scaling it by Bump starts and ends a clip untucked.
void Tuck(Pose& p, float amount) {
    p[P::LegLeft].rotation = E(-80.0f * amount);
    p[P::LegRight].rotation = E(-80.0f * amount);
    p[P::Body].rotation = E(20.0f * amount);
}

void Idle(float t, float len, Pose& p) {
    const float b = Wave(t, len);
    p[P::Body].scale = {1.0f, 1.0f + 0.025f * b, 1.0f};
    p[P::Head].rotation = E(3.0f * b);
    ArmsOut(p, 6.0f + 3.0f * b);
}

void IdleAlt(float t, float len, Pose& p) {
    const float w = Wave(t, len);
    p[P::Head].rotation = E(0.0f, 30.0f * w);
    // The quarter-period lead makes the sway largest when the head passes the middle of its turn.
    p[P::Pivot].rotation = E(0.0f, 0.0f, 3.0f * Wave(t, len, 0.25f));
    p[P::ArmLeft].rotation = E(-10.0f, 0.0f, -45.0f);  // hand on hip
    p[P::ArmRight].rotation = E(0.0f, 0.0f, 8.0f + 4.0f * w);
}

void Stand(float t, float len, Pose& p) {
    p[P::Pivot].position.y = -0.04f;
    p[P::Body].rotation = E(6.0f);
    p[P::Body].scale = {1.0f, 1.0f + 0.015f * Wave(t, len), 1.0f};
    ArmsOut(p, 10.0f, -15.0f);
}

void Prepare(float t, float len, Pose& p) {
    const float b = Wave(t, len);
    p[P::Pivot].position.y = -0.12f + 0.02f * b;
    p[P::Pivot].rotation = E(18.0f);
    p[P::Head].rotation = E(-15.0f);
    ArmsOut(p, 12.0f, 35.0f);
    p[P::LegLeft].rotation = E(-25.0f);
    p[P::LegRight].rotation = E(15.0f);
}

void Run(float t, float len, Pose& p) {
    const float s = Wave(t, len);
    // The absolute value gives two bounces per cycle, one for each step. The hips are at +0.03 as
    // the legs pass each other and at -0.03 when they are 40 degrees apart from the middle.
    p[P::Pivot].position.y = 0.06f * std::fabs(Wave(t, len, 0.25f)) - 0.03f;
    p[P::Pivot].rotation = E(12.0f, 4.0f * s);
    p[P::Head].rotation = E(-8.0f);
    p[P::LegLeft].rotation = E(-40.0f * s);
    p[P::LegRight].rotation = E(40.0f * s);
    // Each arm swings against the leg on its own side.
    p[P::ArmLeft].rotation = E(40.0f * s, 0.0f, -8.0f);
    p[P::ArmRight].rotation = E(-40.0f * s, 0.0f, 8.0f);
}

void JumpFlip(float t, float len, Pose& p) {
    const float u = t / len;
    // The flip fills u from 0.1 to 0.85, which is 0.07 s to about 0.6 s of a 0.7 s clip. It ends
    // on a full 360 degrees, the same orientation as 0, so nothing snaps when the clip is left.
    const float spin = Smooth((u - 0.1f) / 0.75f);
    p[P::Pivot].position.y = 0.25f * Bump(u);
    p[P::Pivot].rotation = E(360.0f * spin);
    Tuck(p, Bump(u));
    ArmsOut(p, 60.0f * Bump(u), -60.0f * Bump(u));
}

void JumpSpin(float t, float len, Pose& p) {
    const float u = t / len;
    p[P::Pivot].position.y = 0.2f * Bump(u);
    p[P::Pivot].rotation = E(0.0f, 360.0f * Smooth((u - 0.05f) / 0.8f));
    // The faster Bump brings the arms back down at u = 0.83, just before the turn ends at 0.85;
    // its clamp keeps them there.
    ArmsOut(p, 85.0f * Bump(u * 1.2f));
    Tuck(p, 0.6f * Bump(u));
}

void InAir(float t, float len, Pose& p) {
    const float w = Wave(t, len);
    ArmsOut(p, 130.0f + 15.0f * w);
    p[P::LegLeft].rotation = E(-20.0f + 15.0f * w);
    p[P::LegRight].rotation = E(-20.0f - 15.0f * w);
    p[P::Head].rotation = E(-10.0f);
}

void LandSquash(float t, float len, Pose& p) {
    // Runs from 1 down to 0, so the squash is deepest on the first frame and the clip only
    // recovers from it.
    const float k = 1.0f - Smooth(t / len);
    p[P::Pivot].position.y = -0.15f * k;
    // Widening by 12% on two axes against 18% less height roughly keeps the volume: 1.12 * 1.12 *
    // 0.82 is about 1.03.
    p[P::Body].scale = {1.0f + 0.12f * k, 1.0f - 0.18f * k, 1.0f + 0.12f * k};
    ArmsOut(p, 45.0f * k);
    p[P::LegLeft].rotation = E(-30.0f * k);
    p[P::LegRight].rotation = E(-30.0f * k);
}

void LandRoll(float t, float len, Pose& p) {
    const float u = t / len;
    p[P::Pivot].position.y = -0.35f * Bump(u);
    p[P::Pivot].rotation = E(360.0f * Smooth(u));
    Tuck(p, Bump(u));
    ArmsOut(p, 20.0f * Bump(u), -50.0f * Bump(u));
}

void HitWall(float t, float len, Pose& p) {
    const float u = t / len;
    // Reaches 1 at u = 0.3 and stays there, so the clip ends with the racer still thrown back, not
    // at rest.
    const float knock = Smooth(u / 0.3f);
    p[P::Pivot].position.z = -0.4f * knock;
    p[P::Pivot].position.y = 0.1f * Bump(u / 0.5f);
    p[P::Pivot].rotation = E(-55.0f * knock);
    // The 0.4 s period gives the head two wobbles in the 0.8 s clip, fading out with 1 - u.
    p[P::Head].rotation = E(-25.0f * knock, 0.0f, 10.0f * Wave(t, 0.4f) * (1.0f - u));
    ArmsOut(p, 110.0f * knock, 20.0f);
    p[P::LegLeft].rotation = E(-45.0f * knock);
    p[P::LegRight].rotation = E(-15.0f * knock);
}

void FinishJump(float t, float len, Pose& p) {
    const float u = t / len;
    p[P::Pivot].position.y = 0.3f * Bump(u);
    p[P::Pivot].rotation = E(-360.0f * Smooth((u - 0.15f) / 0.6f));
    // The tuck spans u from 0.1 to 0.8, slightly wider than the backward flip at 0.15 to 0.75, so
    // the legs are folding before the turn begins.
    Tuck(p, Bump((u - 0.1f) / 0.7f));
    // The arms stay raised at 160 degrees, close to the 150 at which FinishIdle begins.
    ArmsOut(p, 160.0f * Smooth(u / 0.3f));
}

void FinishIdle(float t, float len, Pose& p) {
    const float w = Wave(t, len);
    // Taking the absolute value turns one wave into two hops per loop.
    p[P::Pivot].position.y = 0.15f * std::fabs(w);
    ArmsOut(p, 150.0f + 20.0f * w);
    p[P::Head].rotation = E(-10.0f, 0.0f, 8.0f * w);
    p[P::LegLeft].rotation = E(-15.0f * std::fabs(w));
    p[P::LegRight].rotation = E(-15.0f * std::fabs(w));
}

void ShopPose(float t, float len, Pose& p) {
    const float w = Wave(t, len);
    p[P::Pivot].rotation = E(0.0f, 8.0f * w);
    p[P::ArmLeft].rotation = E(-20.0f, 0.0f, -40.0f);
    p[P::ArmRight].rotation = E(-20.0f, 0.0f, 40.0f);
    p[P::Head].rotation = E(-5.0f, 0.0f, 6.0f * Wave(t, len, 0.25f));
    p[P::LegLeft].rotation = E(0.0f, 0.0f, -6.0f);
    p[P::LegRight].rotation = E(0.0f, 0.0f, 6.0f);
}

void SkinChanged(float t, float len, Pose& p) {
    const float u = t / len;
    const float pop = Bump(u);
    p[P::Pivot].position.y = 0.2f * pop;
    p[P::Pivot].scale = glm::vec3(1.0f + 0.2f * pop, 1.0f + 0.3f * pop, 1.0f + 0.2f * pop);
    ArmsOut(p, 90.0f * pop);
}

void Respawn(float t, float len, Pose& p) {
    const float u = t / len;
    // The curve starts at 0, where rounding could fall just below it; the floor keeps the scale
    // from turning negative and mirroring the model.
    const float s = std::max(0.0f, OutBack(u));
    p[P::Pivot].scale = glm::vec3(s);
    p[P::Pivot].rotation = E(0.0f, 180.0f * (1.0f - Smooth(u)));
    ArmsOut(p, 60.0f * (1.0f - u));
}

}  // namespace

std::vector<engine::AnimationClip> RacerClips::Make() {
    std::vector<engine::AnimationClip> clips;
    clips.emplace_back("Idle", 2.0f, true, Idle, PartRig());
    clips.emplace_back("Idle Alt", 2.4f, true, IdleAlt, PartRig());
    clips.emplace_back("Stand", 1.6f, true, Stand, PartRig());
    clips.emplace_back("Prepare", 0.8f, true, Prepare, PartRig());
    clips.emplace_back("Run", 0.6f, true, Run, PartRig());
    clips.emplace_back("Jump A", 0.7f, false, JumpFlip, PartRig());
    clips.emplace_back("Jump B", 0.7f, false, JumpSpin, PartRig());
    clips.emplace_back("In Air", 0.8f, true, InAir, PartRig());
    clips.emplace_back("Land A", 0.35f, false, LandSquash, PartRig());
    clips.emplace_back("Land B", 0.5f, false, LandRoll, PartRig());
    clips.emplace_back("Hit Wall", 0.8f, false, HitWall, PartRig());
    clips.emplace_back("Finish Jump", 1.2f, false, FinishJump, PartRig());
    clips.emplace_back("Finish Idle", 1.0f, true, FinishIdle, PartRig());
    clips.emplace_back("Shop Pose", 3.0f, true, ShopPose, PartRig());
    clips.emplace_back("Skin Changed", 0.45f, false, SkinChanged, PartRig());
    clips.emplace_back("Respawn", 0.5f, false, Respawn, PartRig());
    return clips;
}

// Built on the first call and shared by all the clips. The names are in the order of the Part
// enum, which is what makes an index such as P::Head reach the right part; change both together.
const std::shared_ptr<const engine::Rig>& RacerClips::PartRig() {
    static const auto rig = std::make_shared<const engine::Rig>(
        std::vector<std::string>(RacerParts::kNames.begin(), RacerParts::kNames.end()));
    return rig;
}

void RacerClips::Register() {
    static const bool done = [] {
        // The loop keeps the temporary vector alive until it ends, so its clips can be moved out.
        for (auto& clip : Make())
            engine::AnimationClips::Register(std::move(clip));
        return true;
    }();
    (void)done;
}

}  // namespace velmora
