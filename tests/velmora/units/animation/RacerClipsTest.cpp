/*
 * Checks the racer's animation clips by sampling them directly, with no animator involved: the
 * part names and their order, smooth and finite motion, loops that close, and one-shot clips that
 * finish upright. Distance and Finite reduce a whole pose to one number or one yes, which the
 * tests hold against tolerances. Register runs before the lookups by name, since Find is asked for
 * clips the racer has to have registered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationClips.h"
#include "velmora/units/animation/RacerClips.h"
#include "velmora/units/animation/RacerParts.h"

namespace {

using engine::Pose;
using P = velmora::RacerParts;

// Returns the largest single difference over the parts, not a sum, so one part that jumps is
// enough to fail a test. The absolute dot product treats q and -q as the same rotation; two
// rotations 60 degrees apart add 1 - cos 30, about 0.13.
float Distance(const Pose& a, const Pose& b) {
    float d = 0.0f;
    for (std::size_t i = 0; i < P::Count; ++i) {
        d = std::max(d, glm::length(a[i].position - b[i].position));
        d = std::max(d, glm::length(a[i].scale - b[i].scale));
        d = std::max(d, 1.0f - std::fabs(glm::dot(a[i].rotation, b[i].rotation)));
    }
    return d;
}

TEST(RacerClipsTest, RigNamesTheRacerPartsInTheirOrder) {
    const auto& parts = velmora::RacerClips::PartRig()->Parts();
    ASSERT_EQ(parts.size(), std::size_t{P::Count});
    for (std::size_t i = 0; i < P::Count; ++i)
        EXPECT_EQ(parts[i], P::kNames[i]);
}

bool Finite(const Pose& p) {
    for (const auto& part : p.parts)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(part.position[k]) || !std::isfinite(part.scale[k]) ||
                !std::isfinite(part.rotation[k]))
                return false;
    return true;
}

TEST(RacerClipsTest, EveryClipMovesTheFigureAndLoopsWithoutAJump) {
    velmora::RacerClips::Register();
    const auto clips = velmora::RacerClips::Make();
    ASSERT_EQ(clips.size(), 16u);
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.Name());
        ASSERT_NE(engine::AnimationClips::Find(clip.Name()), nullptr);
        EXPECT_EQ(clip.PartRig(), velmora::RacerClips::PartRig().get());
        float moved = 0.0f;
        Pose previous = clip.Sample(0.0f);
        for (int i = 1; i <= 60; ++i) {
            const Pose p = clip.Sample(clip.Length() * static_cast<float>(i) / 60.0f);
            ASSERT_TRUE(Finite(p));
            // No pop between two samples a sixtieth of the clip apart.
            EXPECT_LT(Distance(p, previous), 0.25f) << "at " << i;
            moved = std::max(moved, Distance(p, Pose{}));
            previous = p;
        }
        EXPECT_GT(moved, 0.01f) << "a clip that never leaves the rest pose";
        if (clip.Loop()) {
            // The last millisecond is compared with the start, because a gap there would show as a
            // jerk on each cycle.
            EXPECT_LT(Distance(clip.Sample(clip.Length() - 1e-3f), clip.Sample(0.0f)), 0.02f);
        }
    }
}

TEST(RacerClipsTest, OneShotClipsEndUprightAndFullSize) {
    velmora::RacerClips::Register();
    for (const char* name :
         {"Jump A", "Jump B", "Land B", "Finish Jump", "Skin Changed", "Respawn"}) {
        SCOPED_TRACE(name);
        const auto* clip = engine::AnimationClips::Find(name);
        ASSERT_NE(clip, nullptr);
        const Pose end = clip->Sample(clip->Length());
        // For a unit quaternion w is the cosine of half the angle, so 0.99 allows a tilt of about
        // 16 degrees.
        EXPECT_GT(std::fabs(end[P::Pivot].rotation.w), 0.99f);
        EXPECT_NEAR(end[P::Pivot].scale.y, 1.0f, 0.02f);
    }
    EXPECT_NEAR(engine::AnimationClips::Find("Respawn")->Sample(0.0f)[P::Pivot].scale.x, 0.0f,
                1e-4f)
        << "a respawn pops in from nothing";
}

}  // namespace
