/*
 * Drives the static AudioManager through simulated frames and checks what arrives at its engine
 * audio sources: two music channels that take turns, and one source for effects. The fixture
 * launches the manager, keeps a pointer to its behaviour and counts started sounds through the
 * audio system's event. Tests call the static functions, step time with Seconds and then read
 * volume, clip and play state from the sources. A test that calls Restart must call Launch again,
 * since the behaviour pointer and the sound listener are set up there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvane/support/FrameworkTest.h"
#include "corvane/support/TestClips.h"
#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/audio/AudioManagerBehaviour.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace corvane {
namespace {

// A long music bed, a short swish and a click, each made once.
const engine::AudioClipPtr& Bed() {
    // Built on first use and then shared by all tests, so a test can compare Clip() with this
    // pointer.
    static const auto clip = testing::Tone("Bed", 4.0f, 220.0f);
    return clip;
}
const engine::AudioClipPtr& Swish() {
    static const auto clip = testing::Tone("Swish", 0.45f, 660.0f);
    return clip;
}
const engine::AudioClipPtr& Click() {
    static const auto clip = testing::Tone("Click", 0.05f, 1800.0f);
    return clip;
}

class AudioManagerTest : public testing::FrameworkTest {
  protected:
    // ASSERT_NE returns only from the function it stands in. A failure here skips the test body
    // when SetUp made the call, but a test that calls Launch itself would carry on.
    void Launch() {
        AudioManager::Initialize();
        behaviour = AudioManager::Behaviour();
        ASSERT_NE(behaviour, nullptr);
        started = 0;
        engine::AudioSystem::Current()->soundStarted.Add(
            engine::ListenerId::Keyed(this, 1),
            [this](const engine::AudioClip&, float, float) { ++started; });
    }
    void SetUp() override { Launch(); }
    engine::AudioSource* Music(int i) const { return behaviour->MusicSource(i); }
    engine::AudioSource* Active() const { return Music(behaviour->ActiveMusicSourceIndex()); }
    // Rounds to whole frames at 60 a second: 0.1 s gives 6 and 0.25 s gives 15. A plain cast could
    // lose a frame when the product falls just short of a whole number.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    AudioManagerBehaviour* behaviour = nullptr;
    int started = 0;
};

TEST_F(AudioManagerTest, BuildsItsChannelsUnderTheHolder) {
    EXPECT_EQ(behaviour->GetNode().Name(), "Audio Manager Behaviour");
    EXPECT_EQ(behaviour->GetNode().Parent(), CorvaneCore::BehavioursHolder());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Node names count from 1, while MusicSource counts from 0.
        EXPECT_EQ(Music(i)->GetNode().Name(), "Music Audio Source " + std::to_string(i + 1));
        EXPECT_EQ(Music(i)->GetNode().Parent()->Name(), "Music Audio Sources");
        EXPECT_TRUE(Music(i)->Loop());
        EXPECT_FALSE(Music(i)->IsPlaying());
        EXPECT_FLOAT_EQ(Music(i)->Volume(), AudioManagerBehaviour::DefaultMusicVolume);
    }
    // The effect source sits on the behaviour's own node, not under a child node like the music
    // channels.
    EXPECT_EQ(behaviour->EffectSource()->NodePtr(), behaviour->NodePtr());
}

TEST_F(AudioManagerTest, MuteIsSavedAndRestoredAtTheNextLaunch) {
    EXPECT_FALSE(AudioManager::IsMuted());
    int changes = 0;
    AudioManager::OnAudioStateChange().Add(engine::ListenerId::Keyed(this, 2), [&] { ++changes; });
    AudioManager::Mute();
    EXPECT_TRUE(AudioManager::IsMuted());
    EXPECT_EQ(changes, 1);
    // The fallback is false, so true can only come from a stored value.
    EXPECT_TRUE(SaveManager::Load(CorvaneSaveKeys::IsMuted, false));

    Restart();
    Launch();
    EXPECT_TRUE(AudioManager::IsMuted());
    // The restored mute has to reach both channels during launch, before any music is asked for.
    EXPECT_FLOAT_EQ(Music(0)->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Music(1)->Volume(), 0.0f);

    AudioManager::UnMute();
    Restart();
    Launch();
    EXPECT_FALSE(AudioManager::IsMuted());
    EXPECT_FLOAT_EQ(Music(0)->Volume(), 0.25f);
}

TEST_F(AudioManagerTest, MutingSilencesEffectsAtOnce) {
    const auto click = Click();
    AudioManager::PlaySfx(click, 1.0f);
    EXPECT_EQ(started, 1);
    AudioManager::Mute();
    AudioManager::PlaySfx(click, 1.0f);
    AudioManager::PlaySfx(nullptr, 1.0f);
    EXPECT_EQ(started, 1);
    AudioManager::UnMute();
    AudioManager::PlaySfx(click, 0.5f);
    EXPECT_EQ(started, 2);
    // No frame runs in this test, so the first click is still active beside the second. Muting
    // held back the requests made meanwhile but did not remove the one already started.
    EXPECT_EQ(engine::AudioSystem::Current()->ActiveOneShots(behaviour->EffectSource()), 2u);
}

TEST_F(AudioManagerTest, MutedMusicRunsOnSilentlyAndComesBackWithoutRestarting) {
    AudioManager::PlayMusic(Bed(), 0.5f);
    Seconds(1.0f);
    AudioManager::Mute();
    EXPECT_TRUE(Active()->IsPlaying());
    EXPECT_FLOAT_EQ(Active()->Volume(), 0.0f);
    Seconds(0.5f);
    const float at = Active()->Time();
    // 1.0 s plus 0.5 s of play. The tolerance is a little over one frame (0.0167 s), and the 4 s
    // clip has not looped yet.
    EXPECT_NEAR(at, 1.5f, 0.02f);
    AudioManager::UnMute();
    EXPECT_FLOAT_EQ(Active()->Volume(), 0.25f);
    // No frame has passed since the time was read, so any difference would mean that unmuting
    // restarted or moved the clip.
    EXPECT_FLOAT_EQ(Active()->Time(), at);
}

TEST_F(AudioManagerTest, CrossFadeMovesTheVolumeOverToTheNewChannel) {
    const auto bed = Bed();
    AudioManager::PlayMusic(bed, 0.1f);
    // Outlasts the 0.1 s fade, so channel 1 is at full volume when the next fade begins.
    Seconds(0.2f);
    ASSERT_EQ(behaviour->ActiveMusicSourceIndex(), 1);

    AudioManager::PlayMusic(Swish(), 1.0f);
    engine::AudioSource* incoming = Music(0);
    engine::AudioSource* outgoing = Music(1);
    // The swap happens inside the call, before any frame: channel 0 is already active and playing,
    // but still at volume 0.
    EXPECT_EQ(behaviour->ActiveMusicSourceIndex(), 0);
    EXPECT_FLOAT_EQ(incoming->Volume(), 0.0f);
    EXPECT_TRUE(incoming->IsPlaying());
    // Quarter by quarter of the fade: the two volumes always add up to the music volume.
    for (float p : {0.25f, 0.5f, 0.75f}) {
        Seconds(0.25f);
        SCOPED_TRACE(p);
        // At p = 0.25 the new channel should be near 0.0625 and the old one near 0.1875. One frame
        // moves each by about 0.004, so 0.01 allows for roughly two frames.
        EXPECT_NEAR(incoming->Volume(), 0.25f * p, 0.01f);
        EXPECT_NEAR(outgoing->Volume(), 0.25f * (1.0f - p), 0.01f);
        EXPECT_TRUE(outgoing->IsPlaying());
    }
    // Brings the total to 1.05 s, just past the end of the fade.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(incoming->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(outgoing->Volume(), 0.0f);
    EXPECT_FALSE(outgoing->IsPlaying()) << "the old channel stops when the fade ends";
}

TEST_F(AudioManagerTest, CrossFadeWhileMutedStaysSilent) {
    AudioManager::Mute();
    AudioManager::PlayMusic(Bed(), 0.5f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Active()->Volume(), 0.0f);
    // Unmuted halfway through the 0.5 s fade. The fade has kept running under the mute, so another
    // 0.5 s is enough to reach full volume.
    AudioManager::UnMute();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Active()->Volume(), 0.25f);
}

TEST_F(AudioManagerTest, TwoQuickCallsSwapTwiceAndTheLastOneWins) {
    const auto first = Bed();
    const auto second = Swish();
    AudioManager::PlayMusic(first, 1.0f);
    Seconds(0.1f);
    // Arrives 0.1 s into a 1 s fade. The active index goes 0, 1, 0, so the channel that was fading
    // out takes the second clip and channel 1 has to fade away and stop.
    AudioManager::PlayMusic(second, 1.0f);
    EXPECT_EQ(behaviour->ActiveMusicSourceIndex(), 0);
    Seconds(1.5f);
    EXPECT_EQ(Active()->Clip(), second);
    EXPECT_TRUE(Active()->IsPlaying());
    EXPECT_FLOAT_EQ(Active()->Volume(), 0.25f);
    EXPECT_FALSE(Music(1)->IsPlaying());
}

TEST_F(AudioManagerTest, PauseAndResumeTheActiveChannel) {
    AudioManager::PlayMusic(Bed(), 0.0f);
    Seconds(0.1f);
    AudioManager::PauseMusic();
    EXPECT_TRUE(Active()->IsPaused());
    AudioManager::ResumeMusic();
    EXPECT_TRUE(Active()->IsPlaying());
    AudioManager::PlayMusic(nullptr, 1.0f);
    EXPECT_EQ(behaviour->ActiveMusicSourceIndex(), 1) << "no clip, no swap";
}

// A plain TEST without the fixture, so nothing has been launched. Reset clears what earlier tests
// left in the static manager.
TEST(AudioManagerWithoutLaunchTest, CallsBeforeLaunchDoNothing) {
    AudioManager::Reset();
    AudioManager::Mute();
    AudioManager::PlaySfx(Click(), 1.0f);
    AudioManager::PlayMusic(Bed(), 1.0f);
    EXPECT_FALSE(AudioManager::IsMuted());
}

}  // namespace
}  // namespace corvane
