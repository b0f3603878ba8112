#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClips.h"
#include "engine/core/Random.h"

namespace {

using engine::AudioClips;

TEST(AudioClipsTest, EveryClipIsAudibleShortAndUnclipped) {
    for (const auto& name : AudioClips::Names()) {
        SCOPED_TRACE(name);
        const auto clip = AudioClips::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.02f);
        int peak = 0;
        for (auto s : clip->Samples())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_LT(peak, 32767) << "clipped";
        if (name != AudioClips::kMusicBed) {
            EXPECT_LT(clip->Length(), 1.0f);
        }
    }
}

TEST(AudioClipsTest, UnknownNameGivesNoClip) {
    EXPECT_EQ(AudioClips::Get("Kazoo"), nullptr);
}

TEST(AudioClipsTest, ClipsAreMadeOnceAndLeaveTheGameRandomStreamAlone) {
    engine::Random::InitState(5);
    const float expected = [] {
        engine::Random::InitState(5);
        return engine::Random::Value();
    }();
    engine::Random::InitState(5);
    const auto a = AudioClips::Get(AudioClips::kCrash);
    EXPECT_FLOAT_EQ(engine::Random::Value(), expected);
    EXPECT_EQ(AudioClips::Get(AudioClips::kCrash), a);
}

TEST(AudioClipsTest, MusicBedLoopsWithoutASeam) {
    const auto& s = AudioClips::Get(AudioClips::kMusicBed)->Samples();
    ASSERT_GT(s.size(), 1000u);
    // Both ends sit near silence, so the jump from the last sample to the first is small.
    EXPECT_LT(std::abs(s.back() - s.front()), 2000);
}

}  // namespace
