#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Random.h"

namespace {

using engine::SoundSynth;

engine::AudioClipPtr Crash() {
    SoundSynth s(SoundSynth::kDefaultRate, 0.6f);
    s.NoiseHit(0.0f, 0.6f, 3500.0f, 1.0f, 0.15f);
    s.Noise(0.0f, 0.4f, 300.0f, 2500.0f, 0.6f);
    s.Tone(0.0f, 0.4f, 90.0f, 40.0f, 0.9f, SoundSynth::Wave::Sine, 0.002f, 0.12f);
    return s.ToClip("Crash", 0.8f);
}

// A sound made mid-run must not shift a seeded run, and the same sound is the same samples.
TEST(SoundSynthTest, NoiseLeavesTheGameRandomStreamAloneAndRepeatsExactly) {
    engine::Random::InitState(5);
    const float expected = engine::Random::Value();
    engine::Random::InitState(5);
    const auto a = Crash();
    EXPECT_FLOAT_EQ(engine::Random::Value(), expected);
    EXPECT_EQ(Crash()->Samples(), a->Samples());
}

TEST(SoundSynthTest, ToClipNormalisesToThePeak) {
    const auto clip = Crash();
    EXPECT_EQ(clip->Name(), "Crash");
    EXPECT_EQ(clip->SampleRate(), SoundSynth::kDefaultRate);
    EXPECT_NEAR(clip->Length(), 0.6f, 1e-3f);
    int peak = 0;
    for (auto s : clip->Samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak, 0.8f * 32767, 2.0f);
}

TEST(SoundSynthTest, SaturationBringsTheBodyUpAgainstThePeaks) {
    // A loud hit over a quiet tone: after saturation the peak is still the hit's and at 1,
    // and the tone comes up by the curve's slope at zero (drive / tanh(drive)).
    SoundSynth s(1000, 1.0f);
    for (std::size_t i = 0; i < s.Samples().size(); ++i)
        s.Samples()[i] = i == 10 ? 2.0f : (i % 2 ? 0.02f : -0.02f);
    s.Saturate(2.0f);
    EXPECT_FLOAT_EQ(s.Samples()[10], 1.0f);
    const float slope = 2.0f / std::tanh(2.0f);
    EXPECT_NEAR(s.Samples()[11], 0.01f * slope, 1e-4f);
    EXPECT_NEAR(s.Samples()[12], -0.01f * slope, 1e-4f);
    for (float v : s.Samples())
        EXPECT_LE(std::fabs(v), 1.0f);
    // No drive: untouched.
    SoundSynth flat(1000, 0.1f);
    flat.Samples()[3] = 0.5f;
    flat.Saturate(0.0f);
    EXPECT_FLOAT_EQ(flat.Samples()[3], 0.5f);
}

}  // namespace

namespace {

// Headless runs ask for clips (their names and lengths drive the game) but never play
// them, so a deferred clip must know its length unrendered and render what ToClip makes.
TEST(SoundSynthTest, ADeferredClipHasItsLengthAtOnceAndRendersWhatToClipMakes) {
    const auto eager = Crash();
    const auto deferred = SoundSynth::Deferred("Crash", 0.6f, 0.8f, [](SoundSynth& s) {
        s.NoiseHit(0.0f, 0.6f, 3500.0f, 1.0f, 0.15f);
        s.Noise(0.0f, 0.4f, 300.0f, 2500.0f, 0.6f);
        s.Tone(0.0f, 0.4f, 90.0f, 40.0f, 0.9f, SoundSynth::Wave::Sine, 0.002f, 0.12f);
    });
    EXPECT_FALSE(deferred->Rendered());
    EXPECT_EQ(deferred->SampleCount(), eager->SampleCount());
    EXPECT_FLOAT_EQ(deferred->Length(), eager->Length());
    EXPECT_EQ(deferred->SampleRate(), eager->SampleRate());
    EXPECT_EQ(deferred->Name(), "Crash");
    EXPECT_FALSE(deferred->Rendered());
    EXPECT_EQ(deferred->Samples(), eager->Samples());
    EXPECT_TRUE(deferred->Rendered());
}

TEST(AudioClipTest, ARendererGivingTheWrongCountIsHeldToTheCountGiven) {
    const engine::AudioClip shorter("a", 4, 100, [] { return std::vector<std::int16_t>{1, 2}; });
    EXPECT_EQ(shorter.Samples(), (std::vector<std::int16_t>{1, 2, 0, 0}));
    const engine::AudioClip longer("b", 1, 100, [] { return std::vector<std::int16_t>{1, 2}; });
    EXPECT_EQ(longer.Samples(), (std::vector<std::int16_t>{1}));
}

}  // namespace
