/*
 * Covers the registry that maps clip names to maker functions. Makers run on the first Get and the
 * result is shared from then on; registering a name again drops the stored clip, and an empty
 * maker removes the name. Beep synthesises a short tone for the makers and can count how often it
 * ran.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClips.h"
#include "engine/audio/SoundSynth.h"

namespace {

using engine::AudioClips;

// Registry names are process-wide: each test uses its own, all starting "Test ".
engine::AudioClipPtr Beep(const std::string& name, float hz, int* made = nullptr) {
    // The optional counter shows when a maker runs, which tells lazy creation apart from creation
    // at registration.
    if (made)
        ++*made;
    engine::SoundSynth s(engine::SoundSynth::kDefaultRate, 0.1f);
    s.Tone(0.0f, 0.1f, hz, hz, 1.0f);
    return s.ToClip(name, 0.5f);
}

TEST(AudioClipsTest, TheEngineNamesNoClipOfItsOwn) {
    for (const char* name : {"Click", "Jump", "Music Bed", "Kazoo"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AudioClips::Has(name));
        EXPECT_EQ(AudioClips::Get(name), nullptr);
    }
}

TEST(AudioClipsTest, AClipIsMadeOnFirstUseAndThenShared) {
    int made = 0;
    AudioClips::Register("Test Made Once", [&] { return Beep("Test Made Once", 440, &made); });
    EXPECT_TRUE(AudioClips::Has("Test Made Once"));
    EXPECT_EQ(made, 0) << "registering makes nothing";
    const auto a = AudioClips::Get("Test Made Once");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Test Made Once");
    EXPECT_EQ(AudioClips::Get("Test Made Once"), a);
    EXPECT_EQ(made, 1);
    const auto names = AudioClips::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Test Made Once"), names.end());
}

TEST(AudioClipsTest, ReplacingAMakerMakesTheNewClipAndAnEmptyOneRemovesTheName) {
    AudioClips::Register("Test Replaced", [] { return Beep("Test Replaced", 440); });
    const auto old = AudioClips::Get("Test Replaced");
    AudioClips::Register("Test Replaced", [] { return Beep("Test Replaced", 880); });
    const auto replaced = AudioClips::Get("Test Replaced");
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, old);
    // The two makers differ in frequency, so different samples prove the new maker ran and the old
    // sound was not merely wrapped in a new object.
    EXPECT_NE(replaced->Samples(), old->Samples());
    EXPECT_EQ(old->Name(), "Test Replaced") << "a clip handed out stays as it was";

    AudioClips::Register("Test Replaced", nullptr);
    EXPECT_FALSE(AudioClips::Has("Test Replaced"));
    EXPECT_EQ(AudioClips::Get("Test Replaced"), nullptr);
}

}  // namespace
