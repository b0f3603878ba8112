/*
 * Checks playback timing and bookkeeping of audio sources without a sound device. The fixture's
 * app is silent but still advances clip clocks on each tick, so a test starts a sound, runs a
 * number of frames and reads the source's time and state. Starts are recorded through the system's
 * soundStarted event, which separates a real start from a resume or an ignored call. Two further
 * tests build an AudioSystem directly to check how it picks between a device and silence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::AudioSystem;

// A clip of exactly `seconds` of silence at 1000 samples a second.
AudioClipPtr ClipOf(float seconds) {
    return std::make_shared<AudioClip>(
        "test", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000.0f)), 1000);
}

// What the system announced for one start, with the gain and pitch it finally used after the
// source's settings were applied.
struct Started {
    std::string clip;
    float gain;
    float pitch;
};

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.Scenes().SetBuildList({{"Empty", nullptr}});
        app.Scenes().LoadSceneImmediate(0);
        audio = app.GetSystem<AudioSystem>();
        // Fatal, because the listener below needs the system; a fatal failure in SetUp also keeps
        // the test body from running.
        ASSERT_NE(audio, nullptr);
        audio->soundStarted.Add(engine::ListenerId::Keyed(this, 1),
                                [this](const AudioClip& c, float g, float p) {
                                    started.push_back({c.Name(), g, p});
                                });
        node = engine::CreateNode("Speaker");
        source = node->AddComponent<AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }

    engine::App app;
    AudioSystem* audio = nullptr;
    engine::Node* node = nullptr;
    AudioSource* source = nullptr;
    std::vector<Started> started;
};

TEST_F(AudioSourceTest, HeadlessAppIsSilent) {
    EXPECT_TRUE(audio->IsSilent());
}

TEST_F(AudioSourceTest, ClipPlaysToItsEndThenStops) {
    source->SetClip(ClipOf(0.5f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(15);  // 0.25 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);
    // Sixteen more frames make 31, about 0.517 s, just past the end of the half-second clip.
    Frames(16);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(started.size(), 1u);
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchSpeedsTheClock) {
    source->SetClip(ClipOf(0.5f));
    source->SetLoop(true);
    source->SetPitch(2.0f);
    source->Play();
    // Double speed makes these 30 frames exactly two loops, so the time is back near 0; the next
    // six frames add 0.1 s * 2 = 0.2.
    Frames(30);  // 0.5 s of frames, 1.0 s of clip at double speed
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0f, 0.02f);
    Frames(6);
    EXPECT_NEAR(source->Time(), 0.2f, 0.02f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    Frames(12);
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    const float held = source->Time();
    Frames(30);
    EXPECT_FLOAT_EQ(source->Time(), held);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Frames(6);
    // Only the six frames after resuming count, 0.1 s; the thirty paused frames leave no trace.
    EXPECT_NEAR(source->Time(), held + 0.1f, 1e-3f);
    EXPECT_EQ(started.size(), 1u) << "resuming is not a new start";
}

TEST_F(AudioSourceTest, PlayAgainStartsOverAndStopResets) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    Frames(20);
    // Play on a source that is already playing rewinds it to the start instead of being ignored.
    source->Play();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying()) << "a stopped source has nothing to resume";
}

TEST_F(AudioSourceTest, OneShotUsesVolumeScaleAndPitchAndEndsByItself) {
    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    source->PlayOneShot(ClipOf(0.3f), 0.8f);
    ASSERT_EQ(started.size(), 1u);
    // The gain is the source volume times the scale of this call, 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(started[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(started[0].pitch, 1.5f);
    EXPECT_EQ(audio->ActiveOneShots(source), 1u);
    // 0.2 s is 12 frames; the thirteenth leaves room for rounding at the end of the clip.
    Frames(13);  // 0.3 s of clip at 1.5× lasts 0.2 s
    EXPECT_EQ(audio->ActiveOneShots(source), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapUpToThePoolAndStopWithTheirSource) {
    // Asks for five more than the pool holds; the count must stop at the limit. Calling
    // ActiveOneShots without a source counts those of the whole system.
    for (std::size_t i = 0; i < AudioSystem::kMaxOneShots + 5; ++i)
        source->PlayOneShot(ClipOf(1.0f));
    EXPECT_EQ(audio->ActiveOneShots(), AudioSystem::kMaxOneShots);
    source->Stop();
    EXPECT_EQ(audio->ActiveOneShots(), 0u);
}

TEST_F(AudioSourceTest, DisabledSourceNeitherPlaysNorKeepsPlaying) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    node->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // While the node is inactive both calls are ignored, so the list of starts still holds just
    // the one from before.
    source->Play();
    source->PlayOneShot(ClipOf(1.0f));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveOneShots(), 0u);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    auto* other = engine::CreateNode("Other");
    // The node is switched off first so that clip and flag are in place before the source becomes
    // active; activation is then what starts it.
    other->SetActive(false);
    auto* s = other->AddComponent<AudioSource>();
    s->SetClip(ClipOf(1.0f));
    s->SetPlayOnAwake(true);
    EXPECT_FALSE(s->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndPitchStayInRange) {
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    source->SetPitch(9.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), 3.0f);
    // NaN fails every ordering comparison, so clamping to a range cannot be relied on to catch it;
    // it falls back to the normal pitch of 1.
    source->SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesNothingBehind) {
    source->SetClip(ClipOf(1.0f));
    source->Play();
    source->PlayOneShot(ClipOf(1.0f));
    engine::Destroy(node);
    // The result is checked after two frames, not straight after the Destroy call; neither the
    // clip nor the one-shot may linger past that.
    Frames(2);
    EXPECT_EQ(audio->ActiveOneShots(), 0u);
}

TEST(AudioSystemTest, NoDeviceFallsBackToSilenceWithOneLogLine) {
    engine::LogCapture log;
    // The factory reports failure by returning null and putting the reason in the error string,
    // which the system then logs once.
    AudioSystem audio(true, [](std::string& error) -> std::unique_ptr<engine::AudioBackend> {
        error = "no sound device could be opened";
        return nullptr;
    });
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_EQ(log.CountContaining("no sound device could be opened"), 1u);
    audio.PlayOneShot(ClipOf(0.1f), 1.0f, 1.0f, nullptr);
    // Silence does not switch off the bookkeeping: the one-shot is tracked without a device, and
    // without an owning source too.
    EXPECT_EQ(audio.ActiveOneShots(), 1u);
}

TEST(AudioSystemTest, WithoutADeviceWantedNothingIsTriedOrLogged) {
    engine::LogCapture log;
    bool tried = false;
    // With false as the first argument the factory must not be called at all; the flag it would
    // set shows whether it was.
    AudioSystem audio(false, [&](std::string&) -> std::unique_ptr<engine::AudioBackend> {
        tried = true;
        return nullptr;
    });
    EXPECT_FALSE(tried);
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_FALSE(log.Contains("Audio"));
}

}  // namespace
