#include "velmora/audio/GameAudioClips.h"

#include <array>
#include <cmath>
#include <utility>

#include "corvane/systems/audio/CorvaneAudioClips.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/SoundSynth.h"

namespace velmora {

namespace {

using engine::AudioClipPtr;
using engine::SoundSynth;
using W = SoundSynth::Wave;

// A single tone that climbs from 280 to 720 Hz over the whole clip, so the pitch rises with the
// jump.
AudioClipPtr MakeJump() {
    return SoundSynth::Deferred(GameAudioClips::kJump, 0.22f, 0.5f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.22f, 280.0f, 720.0f, 1.0f, W::Square, 0.004f, 0.12f);
    });
}

// A tone falling from 130 to 55 Hz makes the thud, and a noise burst that is over by 0.12 seconds
// gives it a hard front.
AudioClipPtr MakeLanding() {
    return SoundSynth::Deferred(GameAudioClips::kLanding, 0.2f, 0.7f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.2f, 130.0f, 55.0f, 1.0f, W::Sine, 0.002f, 0.06f);
        s.NoiseHit(0.0f, 0.12f, 1500.0f, 0.5f, 0.03f);
    });
}

// Noise and saw tone both sweep upward over the full half second, so they are heard as one rush.
AudioClipPtr MakeBoost() {
    return SoundSynth::Deferred(GameAudioClips::kBoost, 0.5f, 0.6f, [=](SoundSynth& s) {
        s.Noise(0.0f, 0.5f, 800.0f, 5000.0f, 0.8f, 0.3f);
        s.Tone(0.0f, 0.5f, 300.0f, 900.0f, 0.5f, W::Saw, 0.01f, 0.3f);
    });
}

// Start and end frequency are equal, which holds the pitch steady at 880 Hz.
AudioClipPtr MakeCountdownBeep() {
    return SoundSynth::Deferred(GameAudioClips::kCountdownBeep, 0.18f, 0.6f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.18f, 880.0f, 880.0f, 1.0f, W::Sine, 0.003f, 0.1f);
    });
}

// The two tones are an octave apart, 659.25 doubled being 1318.5 Hz, with the lower one quieter.
// The upper tone lies a fifth above the 880 Hz countdown beep, so the go signal stands out from
// the beeps.
AudioClipPtr MakeCountdownGo() {
    return SoundSynth::Deferred(GameAudioClips::kCountdownGo, 0.45f, 0.6f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.45f, 1318.5f, 1318.5f, 1.0f, W::Sine, 0.003f, 0.25f);
        s.Tone(0.0f, 0.45f, 659.25f, 659.25f, 0.4f, W::Triangle, 0.003f, 0.25f);
    });
}

AudioClipPtr MakeScore() {
    return SoundSynth::Deferred(GameAudioClips::kScore, 0.7f, 0.6f, [=](SoundSynth& s) {
        // A rising C major chord, from C to the C an octave above.
        const std::array<float, 4> notes = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // Notes enter 0.09 seconds apart and each rings to the end of the clip: the last
            // starts at 0.27 and gets 0.43 seconds, which again ends at 0.7.
            const float t = 0.09f * static_cast<float>(i);
            s.Tone(t, 0.7f - t, notes[i], notes[i], 0.6f, W::Triangle, 0.003f, 0.2f);
        }
    });
}

AudioClipPtr MakeMenuMusic() {
    // Four bars at 120 beats a minute, C – Am – F – G, played twice (the second time with
    // a light arpeggio on top), so it loops without a seam.
    constexpr float beat = 0.5f;
    constexpr int bars = 4;
    return SoundSynth::Deferred(
        GameAudioClips::kMenuMusic, beat * 4 * bars * 2, 0.75f, [=](SoundSynth& s) {
            const std::array<float, bars> roots = {130.81f, 110.00f, 87.31f, 98.00f};
            const std::array<std::array<float, 3>, bars> chords = {{{261.63f, 329.63f, 392.00f},
                                                                    {220.00f, 261.63f, 329.63f},
                                                                    {174.61f, 220.00f, 261.63f},
                                                                    {196.00f, 246.94f, 293.66f}}};
            for (int pass = 0; pass < 2; ++pass) {
                for (int bar = 0; bar < bars; ++bar) {
                    const float barStart = static_cast<float>((pass * bars + bar) * 4) * beat;
                    for (int b = 0; b < 4; ++b) {
                        const float t = barStart + static_cast<float>(b) * beat;
                        s.Tone(t, beat * 0.95f, roots[bar], roots[bar], 0.55f, W::Triangle, 0.004f,
                               0.22f);
                        s.NoiseHit(t + beat * 0.5f, 0.06f, 7000.0f, 0.12f, 0.018f);
                        if (b % 2 == 0)
                            s.NoiseHit(t, 0.09f, 400.0f, 0.35f, 0.03f);
                    }
                    for (float f : chords[bar])
                        s.Tone(barStart, 4 * beat * 0.98f, f, f, 0.12f, W::Sine, 0.08f, 2.5f);
                    if (pass == 1)
                        for (int e = 0; e < 8; ++e) {
                            const float f = chords[bar][e % 3] * 2.0f;
                            s.Tone(barStart + static_cast<float>(e) * beat * 0.5f, beat * 0.45f, f,
                                   f, 0.08f, W::Square, 0.003f, 0.08f);
                        }
                }
            }
            s.Saturate(1.2f);
        });
}

// Both tones sweep upward, the quieter triangle between doubled pitches. It needs 0.3 seconds
// where the sine takes 0.42, so it runs ahead and drops out first.
AudioClipPtr MakeTrampolineBounce() {
    return SoundSynth::Deferred(GameAudioClips::kTrampolineBounce, 0.42f, 0.7f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.42f, 150.0f, 520.0f, 1.0f, W::Sine, 0.003f, 0.16f);
        s.Tone(0.0f, 0.3f, 300.0f, 1040.0f, 0.3f, W::Triangle, 0.003f, 0.08f);
        s.NoiseHit(0.0f, 0.05f, 900.0f, 0.4f, 0.012f);
    });
}

AudioClipPtr MakeObstacleBreak() {
    // A crack, then a few pieces clattering down.
    return SoundSynth::Deferred(GameAudioClips::kObstacleBreak, 0.7f, 0.75f, [=](SoundSynth& s) {
        s.NoiseHit(0.0f, 0.35f, 4500.0f, 1.0f, 0.07f);
        s.Tone(0.0f, 0.25f, 160.0f, 60.0f, 0.8f, W::Sine, 0.001f, 0.08f);
        // Start times of the falling pieces, unevenly spaced so they do not sound like a rhythm.
        // The last hit ends at 0.62 seconds, inside the 0.7 second clip; a later one would need a
        // longer clip.
        const std::array<float, 5> hits = {0.12f, 0.2f, 0.31f, 0.4f, 0.52f};
        // The remainder varies the noise from piece to piece: 1800, 2300, 2800, then 1800 and 2300
        // again.
        for (std::size_t i = 0; i < hits.size(); ++i)
            s.NoiseHit(hits[i], 0.1f, 1800.0f + 500.0f * static_cast<float>(i % 3), 0.35f, 0.02f);
    });
}

AudioClipPtr MakeKnockOut() {
    // A falling whistle over a heavy thump: unmistakably "that went wrong".
    return SoundSynth::Deferred(GameAudioClips::kKnockOut, 0.75f, 0.8f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.55f, 880.0f, 160.0f, 0.6f, W::Square, 0.004f, 0.4f);
        // The thump and its noise enter 0.02 seconds after the whistle and stop before it does, so
        // the falling pitch is heard last.
        s.Tone(0.02f, 0.5f, 110.0f, 45.0f, 1.0f, W::Sine, 0.002f, 0.18f);
        s.NoiseHit(0.02f, 0.3f, 1200.0f, 0.6f, 0.06f);
    });
}

AudioClipPtr MakeRespawn() {
    return SoundSynth::Deferred(GameAudioClips::kRespawn, 0.6f, 0.55f, [=](SoundSynth& s) {
        // A rising G major chord spread over more than an octave.
        const std::array<float, 5> notes = {783.99f, 987.77f, 1174.7f, 1568.0f, 1975.5f};
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // As in MakeScore, each note is shortened by its delay so that all end together: the
            // fifth starts at 0.24 and lasts 0.36 seconds.
            const float t = 0.06f * static_cast<float>(i);
            s.Tone(t, 0.6f - t, notes[i], notes[i], 0.5f, W::Sine, 0.002f, 0.12f);
        }
        // A faint layer of rising noise over the notes, gone 0.1 seconds before they end.
        s.Noise(0.0f, 0.5f, 3000.0f, 8000.0f, 0.15f, 0.3f);
    });
}

// The noise sweep fills the whole clip and carries the sound; the short low hit only marks its
// start.
AudioClipPtr MakeHoopSwish() {
    return SoundSynth::Deferred(GameAudioClips::kHoopSwish, 0.4f, 0.6f, [=](SoundSynth& s) {
        s.Noise(0.0f, 0.4f, 2500.0f, 7000.0f, 1.0f, 0.25f);
        s.NoiseHit(0.0f, 0.06f, 600.0f, 0.3f, 0.015f);
    });
}

// The shortest clip here: at 0.07 seconds, ticks can follow each other about 14 times a second
// without overlapping.
AudioClipPtr MakeCoinTick() {
    return SoundSynth::Deferred(GameAudioClips::kCoinTick, 0.07f, 0.45f, [=](SoundSynth& s) {
        s.Tone(0.0f, 0.07f, 1975.5f, 1975.5f, 1.0f, W::Square, 0.001f, 0.025f);
    });
}

AudioClipPtr MakeWinSting() {
    // A rising C major arpeggio landing on a held high C with its fifth: a short fanfare
    // in the menu bed's key, which fades in under it.
    return SoundSynth::Deferred(GameAudioClips::kWinSting, 1.4f, 0.8f, [=](SoundSynth& s) {
        const std::array<float, 3> run = {523.25f, 659.25f, 783.99f};
        for (std::size_t i = 0; i < run.size(); ++i) {
            const float t = 0.11f * static_cast<float>(i);
            s.Tone(t, 0.22f, run[i], run[i], 0.6f, W::Square, 0.004f, 0.09f);
            s.Tone(t, 0.22f, run[i], run[i], 0.5f, W::Triangle, 0.004f, 0.12f);
        }
        s.Tone(0.33f, 1.07f, 1046.5f, 1046.5f, 0.7f, W::Triangle, 0.006f, 0.45f);
        s.Tone(0.33f, 1.07f, 783.99f, 783.99f, 0.35f, W::Square, 0.006f, 0.35f);
        s.Tone(0.33f, 1.07f, 261.63f, 261.63f, 0.5f, W::Triangle, 0.006f, 0.4f);
        s.Noise(0.33f, 0.9f, 5000.0f, 9000.0f, 0.12f, 0.15f);
        s.Saturate(1.2f);
    });
}

AudioClipPtr MakeLoseSting() {
    // Four falling notes, the last one sagging flat: the classic "not this time".
    return SoundSynth::Deferred(GameAudioClips::kLoseSting, 1.5f, 0.8f, [=](SoundSynth& s) {
        const std::array<float, 3> steps = {392.0f, 369.99f, 349.23f};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const float t = 0.24f * static_cast<float>(i);
            s.Tone(t, 0.22f, steps[i], steps[i] * 0.985f, 0.6f, W::Saw, 0.01f, 0.16f);
            s.Tone(t, 0.22f, steps[i] * 0.5f, steps[i] * 0.49f, 0.4f, W::Triangle, 0.01f, 0.2f);
        }
        s.Tone(0.72f, 0.78f, 329.63f, 293.66f, 0.6f, W::Saw, 0.01f, 0.4f);
        s.Tone(0.72f, 0.78f, 164.81f, 146.83f, 0.45f, W::Triangle, 0.01f, 0.45f);
        s.Saturate(1.2f);
    });
}

AudioClipPtr MakeRunningLoop() {
    // Two footfalls a cycle at a sprint's cadence; each dies out before the next, so the
    // loop has no seam.
    constexpr float step = 0.16f;
    return SoundSynth::Deferred(
        GameAudioClips::kRunningLoop, step * 2.0f, 0.35f, [=](SoundSynth& s) {
            for (int i = 0; i < 2; ++i) {
                const float t = step * static_cast<float>(i);
                s.Tone(t, 0.09f, i == 0 ? 95.0f : 85.0f, 50.0f, 1.0f, W::Sine, 0.002f, 0.03f);
                s.NoiseHit(t, 0.08f, 2200.0f, 0.45f, 0.018f);
            }
        });
}

AudioClipPtr MakeRaceMusic() {
    // Eight bars at 140 beats a minute in A minor: Am – F – C – G with a driving eighth
    // bass, kick and off-beat hats, cut on a bar line so it loops without a seam.
    constexpr float beat = 60.0f / 140.0f;
    constexpr int bars = 8;
    return SoundSynth::Deferred(
        GameAudioClips::kRaceMusic, beat * 4.0f * bars, 0.95f, [=](SoundSynth& s) {
            const std::array<float, 4> roots = {110.0f, 87.31f, 130.81f, 98.0f};
            const std::array<std::array<float, 3>, 4> chords = {{{220.0f, 261.63f, 329.63f},
                                                                 {174.61f, 220.0f, 261.63f},
                                                                 {261.63f, 329.63f, 392.0f},
                                                                 {196.0f, 246.94f, 293.66f}}};
            for (int bar = 0; bar < bars; ++bar) {
                const int c = bar % 4;
                const float barStart = static_cast<float>(bar) * 4.0f * beat;
                for (int e = 0; e < 8; ++e) {
                    const float t = barStart + static_cast<float>(e) * beat * 0.5f;
                    s.Tone(t, beat * 0.45f, roots[c], roots[c], 0.45f, W::Saw, 0.003f, 0.12f);
                    if (e % 2 == 1)
                        s.NoiseHit(t, 0.05f, 8000.0f, 0.1f, 0.012f);
                }
                for (int b = 0; b < 4; ++b) {
                    const float t = barStart + static_cast<float>(b) * beat;
                    s.Tone(t, 0.16f, 120.0f, 45.0f, 0.5f, W::Sine, 0.001f, 0.05f);
                    if (b % 2 == 1)
                        s.NoiseHit(t, 0.12f, 3000.0f, 0.25f, 0.04f);
                }
                for (float f : chords[c])
                    s.Tone(barStart, 4.0f * beat * 0.97f, f, f, 0.12f, W::Square, 0.02f, 1.2f);
                // The second half of the loop carries a short lead line.
                if (bar >= 4)
                    for (int e = 0; e < 4; ++e) {
                        const float f = chords[c][e % 3] * 2.0f;
                        s.Tone(barStart + static_cast<float>(e) * beat, beat * 0.8f, f, f, 0.18f,
                               W::Triangle, 0.005f, 0.2f);
                    }
            }
            // The kick's thump sets the peaks but carries little of the loudness.
            s.Saturate(1.5f);
        });
}

// Registered and made once, on the first ask; each clip renders its samples when a sound
// device first needs them.
void RegisterOnce() {
    static const bool registered = [] {
        const std::array<std::pair<const char*, AudioClipPtr (*)()>, 17> makers = {{
            {GameAudioClips::kJump, &MakeJump},
            {GameAudioClips::kTrampolineBounce, &MakeTrampolineBounce},
            {GameAudioClips::kLanding, &MakeLanding},
            {GameAudioClips::kBoost, &MakeBoost},
            {GameAudioClips::kObstacleBreak, &MakeObstacleBreak},
            {GameAudioClips::kKnockOut, &MakeKnockOut},
            {GameAudioClips::kRespawn, &MakeRespawn},
            {GameAudioClips::kCountdownBeep, &MakeCountdownBeep},
            {GameAudioClips::kCountdownGo, &MakeCountdownGo},
            {GameAudioClips::kHoopSwish, &MakeHoopSwish},
            {GameAudioClips::kScore, &MakeScore},
            {GameAudioClips::kCoinTick, &MakeCoinTick},
            {GameAudioClips::kWinSting, &MakeWinSting},
            {GameAudioClips::kLoseSting, &MakeLoseSting},
            {GameAudioClips::kRunningLoop, &MakeRunningLoop},
            {GameAudioClips::kMenuMusic, &MakeMenuMusic},
            {GameAudioClips::kRaceMusic, &MakeRaceMusic},
        }};
        for (const auto& [name, maker] : makers)
            engine::AudioClips::Register(name, maker);
        // A clip is only its name and recipe until a device needs its samples, so all
        // are made here, with the first racer, rather than at their first sound mid-race.
        for (const auto& [name, maker] : makers)
            engine::AudioClips::Get(name);
        return true;
    }();
    (void)registered;
}

// Fetching by name goes through here so that registration has happened first, whichever sound is
// asked for; after the first call it costs only a check.
AudioClipPtr Named(const char* name) {
    RegisterOnce();
    return engine::AudioClips::Get(name);
}

const char* NameOf(GameSound sound) {
    switch (sound) {
        case GameSound::Jump:
            return GameAudioClips::kJump;
        case GameSound::TrampolineBounce:
            return GameAudioClips::kTrampolineBounce;
        case GameSound::Landing:
            return GameAudioClips::kLanding;
        case GameSound::Boost:
            return GameAudioClips::kBoost;
        case GameSound::ObstacleBreak:
            return GameAudioClips::kObstacleBreak;
        case GameSound::KnockOut:
            return GameAudioClips::kKnockOut;
        case GameSound::Respawn:
            return GameAudioClips::kRespawn;
        case GameSound::CountdownBeep:
            return GameAudioClips::kCountdownBeep;
        case GameSound::CountdownGo:
            return GameAudioClips::kCountdownGo;
        case GameSound::HoopSwish:
            return GameAudioClips::kHoopSwish;
        case GameSound::Score:
            return GameAudioClips::kScore;
        case GameSound::CoinTick:
            return GameAudioClips::kCoinTick;
        case GameSound::WinSting:
            return GameAudioClips::kWinSting;
        case GameSound::LoseSting:
            return GameAudioClips::kLoseSting;
        case GameSound::ButtonClick:
            return corvane::CorvaneAudioClips::kClick;
    }
    return "";
}

}  // namespace

AudioClipPtr GameAudioClips::For(GameSound sound) {
    if (sound == GameSound::ButtonClick)
        return corvane::CorvaneAudioClips::Click();  // the framework's buttons sound the same
    return Named(NameOf(sound));
}

// Returns null for GameMusic::None, so a caller has to accept a null clip as no music.
AudioClipPtr GameAudioClips::For(GameMusic music) {
    switch (music) {
        case GameMusic::Menu:
            return Named(kMenuMusic);
        case GameMusic::Race:
            return Named(kRaceMusic);
        case GameMusic::None:
            break;
    }
    return nullptr;
}

// Has its own accessor because the loop belongs to neither the GameSound nor the GameMusic cases
// above.
AudioClipPtr GameAudioClips::RunningLoop() {
    return Named(kRunningLoop);
}

}  // namespace velmora
