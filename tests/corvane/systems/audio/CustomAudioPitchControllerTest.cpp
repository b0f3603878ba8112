/*
 * Checks a controller that raises its pitch with each play and lets it sink over time. The fixture
 * puts an audio source and the controller on one node and records the gain and pitch of every
 * sound the audio system reports. Tests mix plays, which take no time, with frames, which lower
 * the pitch.
 */
#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/support/TestClips.h"
#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/audio/CustomAudioPitchController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace corvane {
namespace {

class CustomAudioPitchControllerTest : public testing::FrameworkTest {
  protected:
    void SetUp() override {
        AudioManager::Initialize();
        app->Scenes().SetBuildList({{"Empty", nullptr}});
        app->Scenes().LoadSceneImmediate(0);
        engine::Node* node = engine::CreateNode("Coin Sound");
        source = node->AddComponent<engine::AudioSource>();
        pitch = node->AddComponent<CustomAudioPitchController>();
        pitch->audioClip = testing::Tone("Coin", 0.4f, 988.0f);
        pitch->volume = 0.7f;
        // The fields must be filled in before the first frame below, because Start takes the
        // opening pitch from startPitch.
        pitch->startPitch = 1.0f;
        pitch->minPitch = 0.9f;
        pitch->maxPitch = 1.3f;
        pitch->pitchIncrementStep = 0.1f;
        pitch->pitchDecrementSpeed = 0.2f;
        engine::AudioSystem::Current()->soundStarted.Add(
            engine::ListenerId::Keyed(this, 1),
            [this](const engine::AudioClip&, float gain, float p) {
                plays.push_back({gain, p});
            });
        Frames(1);  // Start
    }

    engine::AudioSource* source = nullptr;
    CustomAudioPitchController* pitch = nullptr;
    std::vector<std::pair<float, float>> plays;  // gain, pitch
};

TEST_F(CustomAudioPitchControllerTest, EachPlayRaisesThePitchUpToItsMaximum) {
    // Start has taken one frame of sinking off 1.0 already.
    const float first = pitch->CurrentPitch();
    EXPECT_NEAR(first, 1.0f - 0.2f / 60.0f, 1e-4f);
    for (int i = 0; i < 6; ++i)
        pitch->PlayEffect();
    ASSERT_EQ(plays.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(plays[i].first, 0.7f);
        // A play sounds at the current pitch and raises it afterwards, so the list runs about
        // 0.9967, 1.0967, 1.1967, 1.2967 and then 1.3 twice. No frame runs between the plays, so
        // nothing sinks.
        EXPECT_NEAR(plays[i].second, std::min(1.3f, first + 0.1f * i), 1e-4f);
    }
    EXPECT_FLOAT_EQ(pitch->CurrentPitch(), 1.3f);
}

TEST_F(CustomAudioPitchControllerTest, ThePitchSinksBackOverTimeAndStopsAtItsMinimum) {
    for (int i = 0; i < 3; ++i)
        pitch->PlayEffect();
    const float high = pitch->CurrentPitch();
    Frames(60);  // one second at 0.2 per second
    EXPECT_NEAR(pitch->CurrentPitch(), high - 0.2f, 1e-3f);
    // Ten seconds would take off 2.0, far more than is left above minPitch, so the pitch must be
    // held at 0.9 exactly.
    Frames(600);
    EXPECT_FLOAT_EQ(pitch->CurrentPitch(), 0.9f);
    pitch->PlayEffect();
    EXPECT_NEAR(plays.back().second, 0.9f, 1e-5f);
}

TEST_F(CustomAudioPitchControllerTest, MutedPlaysAreSilentButStillClimb) {
    AudioManager::Mute();
    const float before = pitch->CurrentPitch();
    pitch->PlayEffect();
    EXPECT_TRUE(plays.empty());
    EXPECT_NEAR(pitch->CurrentPitch(), before + 0.1f, 1e-5f);
    // The source keeps the pitch this play would have sounded at; the raise counts only for the
    // next play.
    EXPECT_NEAR(source->Pitch(), before, 1e-5f);
}

}  // namespace
}  // namespace corvane
