#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SoundSynth.h"

namespace {

// The test main selects OpenAL's null output, so this runs the real backend on any
// machine, sound card or not.
TEST(OpenAlAudioBackendTest, PlaysThroughTheNullDevice) {
    auto backend = std::make_unique<engine::OpenAlAudioBackend>();
    std::string error;
    ASSERT_TRUE(backend->Open(error)) << error;
    auto* raw = backend.get();
    engine::AudioSystem audio(std::move(backend));
    EXPECT_FALSE(audio.IsSilent());

    engine::SoundSynth synth(engine::SoundSynth::kDefaultRate, 2.0f);
    synth.Tone(0.0f, 2.0f, 220.0f, 220.0f, 1.0f);
    const auto clip = synth.ToClip("Tone", 0.5f);
    const auto voice = raw->CreateVoice();
    ASSERT_NE(voice, engine::AudioBackend::kNoVoice);
    raw->SetClip(voice, *clip);
    raw->SetLooping(voice, true);
    raw->SetGain(voice, 0.25f);
    raw->SetPitch(voice, 0.0f);  // clamped: OpenAL refuses zero
    raw->Play(voice);
    EXPECT_TRUE(raw->IsSounding(voice));
    raw->Pause(voice);
    EXPECT_FALSE(raw->IsSounding(voice));
    raw->Play(voice);
    EXPECT_TRUE(raw->IsSounding(voice));
    raw->Stop(voice);
    EXPECT_FALSE(raw->IsSounding(voice));

    // The same clip is uploaded once however often it is used.
    audio.PlayOneShot(clip, 1.0f, 1.0f, nullptr);
    audio.PlayOneShot(clip, 1.0f, 1.0f, nullptr);
    EXPECT_EQ(raw->BufferCount(), 1u);
    raw->DestroyVoice(voice);
}

}  // namespace
