#pragma once

#include <glm/vec3.hpp>

#include "velmora/audio/GameSound.h"
#include "velmora/events/GameLevelDoneType.h"

namespace velmora {

// The game's side of sound: plays its effects at balanced volumes through the audio
// manager (so the sound toggle silences them) and switches the music bed. A sound that
// many racers trigger at once (six landings on one frame) plays once, not six times
// stacked, so nothing clips.
class GameSounds {
  public:
    static void Play(GameSound sound, float volume = 1.0f);
    // A sound from a place in the world: full near the camera, fading out with distance.
    static void PlayAt(GameSound sound, const glm::vec3& where, float volume = 1.0f);

    // Cross-fades to the bed (the audio manager's cross-fade); nothing when it already plays.
    static void PlayMusic(GameMusic music, float fadeSeconds = 1.0f);
    static GameMusic CurrentMusic();

    // The end of a level: the win or the loss sting, and the music turns to the menu's.
    static void PlayFinish(GameLevelDoneType result);
    static GameSound FinishSting(GameLevelDoneType result);
    static constexpr float kFinishMusicFade = 1.5f;

    // The level of the whole mix (the audio system's output gain), set once at launch:
    // OpenAL puts a centred sound 4.5 dB down in each of two channels, and the clips
    // leave room for several at once, so the mix is lifted to a phone game's loudness
    // (about -16 LUFS in a race; scripts/bench-loudness.sh measures it).
    static void SetUpMix();
    static constexpr float kOutputGain = 3.2f;

    // The volume each sound plays at, before the caller's and the distance's.
    static float BaseVolume(GameSound sound);
    // 1 up to kNearDistance from the camera, 0 from kFarDistance on, smooth between.
    static float DistanceGain(float distance);
    static constexpr float kNearDistance = 8.0f;
    static constexpr float kFarDistance = 35.0f;
    // The same sound again within this many seconds is dropped.
    static constexpr double kRepeatGap = 0.06;

    static void Reset();
};

}  // namespace velmora
