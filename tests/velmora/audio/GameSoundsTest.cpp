#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/audio/AudioManagerBehaviour.h"
#include "corvane/systems/audio/CorvaneAudioClips.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "velmora/audio/GameAudioClips.h"
#include "velmora/audio/GameSounds.h"

namespace velmora {
namespace {

using corvane::AudioManager;

class GameSoundsTest : public corvane::testing::FrameworkTest {
  protected:
    void SetUp() override {
        // GameSounds is used through static functions, so no new object gives a test a fresh
        // start. Resetting before and after keeps one test's repeat gaps and music out of the
        // next.
        GameSounds::Reset();
        AudioManager::Initialize();
        // Comes after Initialize and attaches to the audio system that is current now; sounds
        // started earlier would not be recorded.
        engine::AudioSystem::Current()->soundStarted.Add(
            engine::ListenerId::Keyed(this, 1),
            [this](const engine::AudioClip& clip, float gain, float) {
                started.push_back({clip.Name(), gain});
            });
    }
    void TearDown() override { GameSounds::Reset(); }

    struct Started {
        std::string clip;
        float gain;
    };
    std::vector<Started> started;
};

TEST_F(GameSoundsTest, ASoundManyRacersMakeAtOnceStartsOnce) {
    // No frame runs between the six calls, so they fall in the same moment and the first holds
    // back the other five.
    for (int i = 0; i < 6; ++i)
        GameSounds::Play(GameSound::Landing, 0.5f);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started[0].gain, GameSounds::BaseVolume(GameSound::Landing) * 0.5f, 1e-6f);
    // A much louder one (the player's own, after a far bot's) is not swallowed.
    GameSounds::Play(GameSound::Landing, 1.0f);
    EXPECT_EQ(started.size(), 2u);
    // Another sound is not held back by the first.
    GameSounds::Play(GameSound::Jump);
    EXPECT_EQ(started.size(), 3u);
    Frames(5);  // past the repeat gap
    // Quieter than the last Landing, which played at full gain, so it can start only because the
    // gap has run out.
    GameSounds::Play(GameSound::Landing, 0.5f);
    EXPECT_EQ(started.size(), 4u);
}

TEST_F(GameSoundsTest, TheSoundToggleSilencesEffects) {
    AudioManager::Mute();
    GameSounds::Play(GameSound::KnockOut);
    GameSounds::PlayAt(GameSound::HoopSwish, glm::vec3(0.0f));
    EXPECT_TRUE(started.empty());
    AudioManager::UnMute();
    GameSounds::Play(GameSound::KnockOut);
    // One entry, not three: the calls made while muted were dropped, not kept for later.
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(GameSoundsTest, MusicCrossFadesToANewBedOnlyOnce) {
    EXPECT_EQ(GameSounds::CurrentMusic(), GameMusic::None);
    GameSounds::PlayMusic(GameMusic::Menu);
    EXPECT_EQ(GameSounds::CurrentMusic(), GameMusic::Menu);
    auto* behaviour = AudioManager::Behaviour();
    // The music swaps between channels 0 and 1, so the other one is 1 − menuChannel. Keeping the
    // index shows whether a later call swapped them.
    const int menuChannel = behaviour->ActiveMusicSourceIndex();
    GameSounds::PlayMusic(GameMusic::Menu);  // already playing: no restart, no channel swap
    EXPECT_EQ(behaviour->ActiveMusicSourceIndex(), menuChannel);

    GameSounds::PlayMusic(GameMusic::Race, 0.5f);
    EXPECT_EQ(GameSounds::CurrentMusic(), GameMusic::Race);
    EXPECT_NE(behaviour->ActiveMusicSourceIndex(), menuChannel);
    Frames(40);  // past the fade: the menu bed has stopped, the race bed is at full volume
    EXPECT_FALSE(behaviour->MusicSource(menuChannel)->IsPlaying());
    EXPECT_FLOAT_EQ(behaviour->MusicSource(1 - menuChannel)->Volume(),
                    corvane::AudioManagerBehaviour::DefaultMusicVolume);
}

TEST_F(GameSoundsTest, TheFinishPlaysTheStingOfTheResultAndTurnsTheMusicToTheMenus) {
    struct Case {
        GameLevelDoneType result;
        const char* sting;
    };
    for (const Case& c : {Case{GameLevelDoneType::win, GameAudioClips::kWinSting},
                          Case{GameLevelDoneType::lose, GameAudioClips::kLoseSting}}) {
        SCOPED_TRACE(c.sting);
        GameSounds::PlayMusic(GameMusic::Race, 0.1f);
        Frames(10);
        started.clear();
        GameSounds::PlayFinish(c.result);
        std::vector<std::string> names;
        for (const Started& s : started)
            names.push_back(s.clip);
        EXPECT_EQ(names, (std::vector<std::string>{c.sting, GameAudioClips::kMenuMusic}));
        EXPECT_EQ(GameSounds::CurrentMusic(), GameMusic::Menu);
        Frames(10);
    }
    // The two stings are different jingles, not one clip under two names.
    const auto& win = GameAudioClips::For(GameSound::WinSting)->Samples();
    const auto& lose = GameAudioClips::For(GameSound::LoseSting)->Samples();
    EXPECT_NE(win, lose);
    // Muted, no sting plays.
    AudioManager::Mute();
    started.clear();
    GameSounds::PlayFinish(GameLevelDoneType::win);
    EXPECT_TRUE(started.empty());
}

TEST(GameSoundsDistance, FarSoundsFadeOut) {
    struct Case {
        float distance, gain;
    };
    // Halfway between near and far the gain is 0.5² = 0.25, where a straight line would give 0.5.
    // The 500 case checks that the gain stays at zero far out; an unclamped square would rise
    // again.
    for (Case c : {Case{0.0f, 1.0f}, Case{GameSounds::kNearDistance, 1.0f},
                   Case{(GameSounds::kNearDistance + GameSounds::kFarDistance) * 0.5f, 0.25f},
                   Case{GameSounds::kFarDistance, 0.0f}, Case{500.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(GameSounds::DistanceGain(c.distance), c.gain, 1e-5f);
    }
}

// Returns the largest distance from zero, on either side: samples 100, -9000, 400 give 9000. The
// clip must hold at least one sample, since max_element on an empty range returns end, which can't
// be read.
int Peak(const engine::AudioClip& clip) {
    const auto& s = clip.Samples();
    return std::abs(static_cast<int>(*std::max_element(
        s.begin(), s.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); })));
}

TEST(GameAudioClips, EverySoundIsAShortAudibleClipUnderFullScale) {
    for (int i = 0; i <= static_cast<int>(GameSound::ButtonClick); ++i) {
        SCOPED_TRACE(i);
        const auto clip = GameAudioClips::For(static_cast<GameSound>(i));
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.03f);
        // Effects are short; a finish sting is a short jingle.
        const bool sting = i == static_cast<int>(GameSound::WinSting) ||
                           i == static_cast<int>(GameSound::LoseSting);
        EXPECT_LT(clip->Length(), sting ? 2.0f : 1.0f);
        EXPECT_GT(Peak(*clip), 8000) << "too quiet to hear";
        EXPECT_LT(Peak(*clip), 32767) << "clipped";
        // Played at its volume, no clip comes near full scale.
        EXPECT_LT(Peak(*clip) * GameSounds::BaseVolume(static_cast<GameSound>(i)), 32767 * 0.7f);
    }
}

TEST(GameAudioClips, TheLoopsHaveNoSeam) {
    for (const auto& loop : {GameAudioClips::RunningLoop(), GameAudioClips::For(GameMusic::Race),
                             GameAudioClips::For(GameMusic::Menu)}) {
        ASSERT_NE(loop, nullptr);
        SCOPED_TRACE(loop->Name());
        EXPECT_GT(Peak(*loop), 8000) << "too quiet to hear";
        const auto& s = loop->Samples();
        // The end runs into the start: no jump between the last and the first sample.
        EXPECT_LT(std::abs(s.back() - s.front()), 2500);
    }
    EXPECT_EQ(GameAudioClips::For(GameMusic::None), nullptr);
    // The menu and the race have beds of their own.
    EXPECT_NE(GameAudioClips::For(GameMusic::Menu)->Samples(),
              GameAudioClips::For(GameMusic::Race)->Samples());
}

TEST(GameAudioClips, TheGameFillsTheRegistryAndItsButtonsClickLikeTheFramework) {
    const std::vector<std::pair<const char*, engine::AudioClipPtr>> named = {
        {GameAudioClips::kJump, GameAudioClips::For(GameSound::Jump)},
        {GameAudioClips::kCoinTick, GameAudioClips::For(GameSound::CoinTick)},
        {GameAudioClips::kRunningLoop, GameAudioClips::RunningLoop()},
        {GameAudioClips::kMenuMusic, GameAudioClips::For(GameMusic::Menu)},
        {GameAudioClips::kRaceMusic, GameAudioClips::For(GameMusic::Race)},
    };
    for (const auto& [name, clip] : named) {
        SCOPED_TRACE(name);
        // Compares pointers, not samples: the registry and the direct call must hand out the same
        // clip object.
        EXPECT_EQ(engine::AudioClips::Get(name), clip);
        EXPECT_EQ(clip->Name(), name);
    }
    EXPECT_EQ(GameAudioClips::For(GameSound::ButtonClick), corvane::CorvaneAudioClips::Click());
}

}  // namespace
}  // namespace velmora
