#include "engine/audio/AudioClips.h"

#include <functional>
#include <map>

#include "engine/audio/SoundSynth.h"

namespace engine {

namespace {

using W = SoundSynth::Wave;

AudioClipPtr Make(const std::string& name, SoundSynth& s, float peak = 0.85f) {
    s.Normalize(peak);
    return AudioClip::FromFloats(name, s.Samples(), s.SampleRate());
}

AudioClipPtr MakeClick(const std::string& name, float freq) {
    SoundSynth s(SoundSynth::kDefaultRate, 0.05f);
    s.Tone(0.0f, 0.05f, freq, freq * 0.8f, 1.0f, W::Sine, 0.001f, 0.012f);
    s.NoiseHit(0.0f, 0.015f, 6000.0f, 0.5f, 0.004f);
    return Make(name, s, 0.7f);
}

AudioClipPtr MakeMusicBed() {
    // Four bars at 120 beats a minute, C – Am – F – G, so it loops without a seam.
    constexpr float beat = 0.5f;
    constexpr int bars = 4;
    SoundSynth s(SoundSynth::kDefaultRate, beat * 4 * bars * 2);
    const float roots[bars] = {130.81f, 110.00f, 87.31f, 98.00f};
    const float chords[bars][3] = {{261.63f, 329.63f, 392.00f},
                                   {220.00f, 261.63f, 329.63f},
                                   {174.61f, 220.00f, 261.63f},
                                   {196.00f, 246.94f, 293.66f}};
    for (int pass = 0; pass < 2; ++pass) {
        for (int bar = 0; bar < bars; ++bar) {
            const float barStart = (pass * bars + bar) * 4 * beat;
            for (int b = 0; b < 4; ++b) {
                const float t = barStart + b * beat;
                s.Tone(t, beat * 0.95f, roots[bar], roots[bar], 0.55f, W::Triangle, 0.004f, 0.22f);
                s.NoiseHit(t + beat * 0.5f, 0.06f, 7000.0f, 0.12f, 0.018f);
                if (b % 2 == 0)
                    s.NoiseHit(t, 0.09f, 400.0f, 0.35f, 0.03f);
            }
            for (int n = 0; n < 3; ++n)
                s.Tone(barStart, 4 * beat * 0.98f, chords[bar][n], chords[bar][n], 0.12f, W::Sine,
                       0.08f, 2.5f);
            // The second pass adds a light arpeggio on top.
            if (pass == 1)
                for (int e = 0; e < 8; ++e)
                    s.Tone(barStart + e * beat * 0.5f, beat * 0.45f, chords[bar][e % 3] * 2.0f,
                           chords[bar][e % 3] * 2.0f, 0.08f, W::Square, 0.003f, 0.08f);
        }
    }
    return Make(AudioClips::kMusicBed, s, 0.8f);
}

const std::map<std::string, std::function<AudioClipPtr()>>& Makers() {
    static const std::map<std::string, std::function<AudioClipPtr()>> makers = {
        {AudioClips::kClick, [] { return MakeClick(AudioClips::kClick, 1800.0f); }},
        {AudioClips::kClickSoft, [] { return MakeClick(AudioClips::kClickSoft, 1100.0f); }},
        {AudioClips::kWhoosh,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.45f);
             s.Noise(0.0f, 0.45f, 300.0f, 2500.0f, 1.0f, 0.6f);
             return Make(AudioClips::kWhoosh, s, 0.6f);
         }},
        {AudioClips::kJump,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.22f);
             s.Tone(0.0f, 0.22f, 280.0f, 720.0f, 1.0f, W::Square, 0.004f, 0.12f);
             return Make(AudioClips::kJump, s, 0.5f);
         }},
        {AudioClips::kJumpHigh,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.5f);
             s.Tone(0.0f, 0.5f, 220.0f, 1100.0f, 0.8f, W::Triangle, 0.004f, 0.3f);
             s.Noise(0.0f, 0.5f, 500.0f, 3000.0f, 0.4f, 0.4f);
             return Make(AudioClips::kJumpHigh, s, 0.6f);
         }},
        {AudioClips::kLanding,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.2f);
             s.Tone(0.0f, 0.2f, 130.0f, 55.0f, 1.0f, W::Sine, 0.002f, 0.06f);
             s.NoiseHit(0.0f, 0.12f, 1500.0f, 0.5f, 0.03f);
             return Make(AudioClips::kLanding, s, 0.7f);
         }},
        {AudioClips::kCoin,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.4f);
             s.Tone(0.0f, 0.08f, 987.77f, 987.77f, 0.8f, W::Square, 0.002f, 0.2f);
             s.Tone(0.07f, 0.33f, 1318.5f, 1318.5f, 0.8f, W::Square, 0.002f, 0.12f);
             return Make(AudioClips::kCoin, s, 0.5f);
         }},
        {AudioClips::kCrash,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.6f);
             s.NoiseHit(0.0f, 0.6f, 3500.0f, 1.0f, 0.15f);
             s.Tone(0.0f, 0.4f, 90.0f, 40.0f, 0.9f, W::Sine, 0.002f, 0.12f);
             return Make(AudioClips::kCrash, s, 0.8f);
         }},
        {AudioClips::kCountdownBeep,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.18f);
             s.Tone(0.0f, 0.18f, 880.0f, 880.0f, 1.0f, W::Sine, 0.003f, 0.1f);
             return Make(AudioClips::kCountdownBeep, s, 0.6f);
         }},
        {AudioClips::kCountdownGo,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.45f);
             s.Tone(0.0f, 0.45f, 1318.5f, 1318.5f, 1.0f, W::Sine, 0.003f, 0.25f);
             s.Tone(0.0f, 0.45f, 659.25f, 659.25f, 0.4f, W::Triangle, 0.003f, 0.25f);
             return Make(AudioClips::kCountdownGo, s, 0.6f);
         }},
        {AudioClips::kBoost,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.5f);
             s.Noise(0.0f, 0.5f, 800.0f, 5000.0f, 0.8f, 0.3f);
             s.Tone(0.0f, 0.5f, 300.0f, 900.0f, 0.5f, W::Saw, 0.01f, 0.3f);
             return Make(AudioClips::kBoost, s, 0.6f);
         }},
        {AudioClips::kPop,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.12f);
             s.Tone(0.0f, 0.12f, 500.0f, 1400.0f, 1.0f, W::Sine, 0.001f, 0.04f);
             return Make(AudioClips::kPop, s, 0.6f);
         }},
        {AudioClips::kScore,
         [] {
             SoundSynth s(SoundSynth::kDefaultRate, 0.7f);
             const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
             for (int i = 0; i < 4; ++i)
                 s.Tone(i * 0.09f, 0.7f - i * 0.09f, notes[i], notes[i], 0.6f, W::Triangle, 0.003f,
                        0.2f);
             return Make(AudioClips::kScore, s, 0.6f);
         }},
        {AudioClips::kMusicBed, [] { return MakeMusicBed(); }},
    };
    return makers;
}

}  // namespace

AudioClipPtr AudioClips::Get(const std::string& name) {
    static std::map<std::string, AudioClipPtr> cache;
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    const auto& makers = Makers();
    auto maker = makers.find(name);
    if (maker == makers.end())
        return nullptr;
    return cache[name] = maker->second();
}

const std::vector<std::string>& AudioClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : Makers())
            out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace engine
