#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/MixRecorder.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/JsonReader.h"

namespace {

using engine::MeasureLoudness;

std::vector<float> Sine(int rate, double seconds, double hz, double amplitude, double phase = 0.0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(
            amplitude *
            std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
    return s;
}

double Db(double amplitude) {
    return 20.0 * std::log10(amplitude);
}

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("velmora_loudness_" + std::to_string(::getpid()) + "_" + name);
}

// A 997 Hz sine at full scale in one channel reads -3.01 LUFS; every level and channel
// count follows from that.
TEST(LoudnessTest, KnownSinesGiveTheirKnownLoudness) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        double amplitude;
        double lufs;
    };
    const std::vector<Case> cases = {
        {"full scale, one channel", 48000, 1, 1.0, -3.01},
        {"-20 dBFS, one channel", 48000, 1, 0.1, -23.01},
        {"-20 dBFS, both channels", 48000, 2, 0.1, -20.0},
        {"-20 dBFS at 44.1 kHz", 44100, 1, 0.1, -23.01},
        {"-40 dBFS at 22.05 kHz", 22050, 1, 0.01, -43.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<float>> channels(c.channels,
                                                       Sine(c.rate, 10.0, 997.0, c.amplitude));
        const auto m = MeasureLoudness(channels, c.rate);
        EXPECT_NEAR(m.integratedLufs, c.lufs, 0.05);
        EXPECT_NEAR(m.samplePeakDbfs, Db(c.amplitude), 0.01);
        EXPECT_NEAR(m.seconds, 10.0, 1e-9);
    }
}

TEST(LoudnessTest, KWeightingCutsTheBassAndLiftsTheTreble) {
    // Against the 997 Hz reference: far under it at 20 Hz, and at 10 kHz the shelf's
    // +4 dB less the 0.7 dB it already gives at 1 kHz.
    const auto at = [](double hz) {
        return MeasureLoudness({Sine(48000, 5.0, hz, 0.1)}, 48000).integratedLufs + 23.01;
    };
    EXPECT_LT(at(20.0), -8.0);
    EXPECT_NEAR(at(10000.0), 3.3, 0.2);
    EXPECT_NEAR(at(997.0), 0.0, 0.05);
}

TEST(LoudnessTest, TheGatesLeaveQuietPassagesOutOfTheIntegral) {
    // 10 s at -20 dBFS and 10 s at -50 dBFS: ungated the mean would be 3 dB lower; the
    // relative gate (10 LU under the mean) drops the quiet half.
    std::vector<float> s = Sine(48000, 10.0, 997.0, 0.1);
    const std::vector<float> quiet = Sine(48000, 10.0, 997.0, 0.1 * std::pow(10.0, -1.5));
    s.insert(s.end(), quiet.begin(), quiet.end());
    EXPECT_NEAR(MeasureLoudness({s}, 48000).integratedLufs, -23.01, 0.1);

    // Silence and sound under -70 LUFS pass no gate at all.
    EXPECT_TRUE(std::isinf(MeasureLoudness({std::vector<float>(48000 * 3)}, 48000).integratedLufs));
    EXPECT_TRUE(std::isinf(
        MeasureLoudness({Sine(48000, 3.0, 997.0, 1e-4)}, 48000).integratedLufs));  // -83 LUFS
    // Shorter than one 400 ms block: nothing to integrate, peaks still read.
    const auto brief = MeasureLoudness({Sine(48000, 0.3, 997.0, 0.5)}, 48000);
    EXPECT_TRUE(std::isinf(brief.integratedLufs));
    EXPECT_NEAR(brief.samplePeakDbfs, Db(0.5), 0.01);
}

TEST(LoudnessTest, TruePeakFindsThePeakBetweenTheSamples) {
    // A quarter-rate sine sampled 45 degrees off its crests: every sample is at 0.707 of
    // the wave's real peak of 1.
    const auto offCrest =
        MeasureLoudness({Sine(48000, 1.0, 12000.0, 1.0, std::numbers::pi / 4)}, 48000);
    EXPECT_NEAR(offCrest.samplePeakDbfs, -3.01, 0.02);
    EXPECT_NEAR(offCrest.truePeakDbtp, 0.0, 0.2);
    // A low tone's samples already sit on its crests.
    const auto low = MeasureLoudness({Sine(48000, 1.0, 100.0, 0.5)}, 48000);
    EXPECT_NEAR(low.truePeakDbtp, low.samplePeakDbfs, 0.02);
}

TEST(WavFileTest, WritesAndReadsBackFloatFrames) {
    const auto path = TempFile("roundtrip.wav");
    {
        engine::WavWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path, 48000, 2, error)) << error;
        const std::vector<float> frames = {0.5f, -0.25f, 1.5f, 0.0f, -1.0f, 0.125f};
        writer.Write(frames.data(), 2);
        writer.Write(frames.data() + 4, 1);
        EXPECT_EQ(writer.FramesWritten(), 3u);
    }
    const engine::WavData wav = engine::ReadWav(path);
    EXPECT_EQ(wav.sampleRate, 48000);
    ASSERT_EQ(wav.channels.size(), 2u);
    EXPECT_EQ(wav.channels[0], (std::vector<float>{0.5f, 1.5f, -1.0f}));  // over 1 kept
    EXPECT_EQ(wav.channels[1], (std::vector<float>{-0.25f, 0.0f, 0.125f}));
    std::filesystem::remove(path);
}

TEST(WavFileTest, ABadFileGetsOneMessageNamingTheFileAndThePart) {
    const auto write = [](const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    };
    const std::string pcm8Fmt = std::string("fmt ") + std::string("\x10\0\0\0", 4) +
                                std::string("\x01\0\x01\0\x44\xac\0\0\x44\xac\0\0\x01\0\x08\0", 16);
    struct Case {
        const char* name;
        std::string bytes;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"empty", "", "RIFF header"},
        {"text", "this is not a wave file at all", "RIFF header"},
        {"no fmt", std::string("RIFF\0\0\0\0WAVEdata\0\0\0\0", 20), "fmt chunk"},
        {"8-bit", std::string("RIFF\0\0\0\0WAVE", 12) + pcm8Fmt + std::string("data\0\0\0\0", 8),
         "fmt chunk"},
        {"no data", std::string("RIFF\0\0\0\0WAVE", 12) + pcm8Fmt, "data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = TempFile(std::string(c.name) + ".wav");
        write(path, c.bytes);
        try {
            engine::ReadWav(path);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.File(), path.string());
            EXPECT_EQ(e.Field(), c.part);
        }
        std::filesystem::remove(path);
    }
    EXPECT_THROW(engine::ReadWav(TempFile("missing.wav")), engine::DataError);
}

// The recorder is the real mixer: a clip played at a gain comes out of the file at the
// clip's level times that gain and the master volume, centred in both channels.
TEST(MixRecorderTest, TheFileHoldsTheMixAtItsGains) {
    const auto path = TempFile("mix.wav");
    {
        std::string error;
        auto recorder = engine::OpenMixRecorder(path, error);
        ASSERT_NE(recorder, nullptr) << error;
        engine::AudioSystem audio(std::move(recorder));
        EXPECT_FALSE(audio.IsSilent());
        engine::SoundSynth synth(48000, 8.0f);
        synth.Tone(0.0f, 8.0f, 997.0f, 997.0f, 1.0f, engine::SoundSynth::Wave::Sine, 0.001f);
        audio.SetMasterVolume(0.5f);
        audio.PlayOneShot(synth.ToClip("Tone", 0.5f), 0.5f, 1.0f, nullptr);
        for (int i = 0; i < 60 * 7; ++i) {
            if (i == 150)
                audio.SetMasterVolume(0.25f);
            if (i == 300)
                audio.SetOutputGain(4.0f);
            audio.Advance(1.0f / 60.0f);
        }
    }
    const engine::WavData wav = engine::ReadWav(path);
    EXPECT_EQ(wav.sampleRate, 48000);
    ASSERT_EQ(wav.channels.size(), 2u);
    EXPECT_EQ(wav.Frames(), 48000u * 7);
    EXPECT_EQ(wav.channels[0], wav.channels[1]);
    const auto part = [&](double from, double to) {
        std::vector<std::vector<float>> c;
        for (const auto& ch : wav.channels)
            c.emplace_back(ch.begin() + static_cast<std::ptrdiff_t>(from * 48000),
                           ch.begin() + static_cast<std::ptrdiff_t>(to * 48000));
        return MeasureLoudness(c, 48000);
    };
    // 0.5 (clip) x 0.5 (gain) x 0.5 (master): a -18.06 dBFS sine, panned to the middle,
    // which puts 3 to 4.6 dB less in each channel depending on OpenAL's pan law.
    const auto first = part(0.2, 2.4);
    EXPECT_LE(first.samplePeakDbfs, -18.06 - 2.9);
    EXPECT_GE(first.samplePeakDbfs, -18.06 - 4.7);
    // A quarter of the master volume a little later: 6.02 dB down.
    const auto second = part(2.7, 4.9);
    EXPECT_NEAR(first.integratedLufs - second.integratedLufs, 6.02, 0.1);
    EXPECT_NEAR(first.samplePeakDbfs - second.samplePeakDbfs, 6.02, 0.1);
    // The output gain lifts the whole mix past the master volume's 0..1: 12.04 dB up.
    const auto third = part(5.2, 6.9);
    EXPECT_NEAR(third.integratedLufs - second.integratedLufs, 12.04, 0.1);
    std::filesystem::remove(path);
}

}  // namespace
