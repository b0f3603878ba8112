#pragma once

#include "engine/audio/AudioClip.h"
#include "velmora/audio/GameSound.h"

namespace velmora {

// The clips behind the game's sounds and music, made in code. They go into the engine's
// clip registry under these names on the first ask, are all made then and kept for the
// run; each renders its samples when first played. The button click is the framework's.
class GameAudioClips {
  public:
    static constexpr const char* kJump = "Jump";
    static constexpr const char* kTrampolineBounce = "Trampoline Bounce";
    static constexpr const char* kLanding = "Landing";
    static constexpr const char* kBoost = "Boost";
    static constexpr const char* kObstacleBreak = "Obstacle Break";
    static constexpr const char* kKnockOut = "Knock Out";
    static constexpr const char* kRespawn = "Respawn";
    static constexpr const char* kCountdownBeep = "Countdown Beep";
    static constexpr const char* kCountdownGo = "Countdown Go";
    static constexpr const char* kHoopSwish = "Hoop Swish";
    static constexpr const char* kScore = "Score";
    static constexpr const char* kCoinTick = "Coin Tick";
    static constexpr const char* kWinSting = "Win Sting";
    static constexpr const char* kLoseSting = "Lose Sting";
    static constexpr const char* kRunningLoop = "Running Loop";
    static constexpr const char* kMenuMusic = "Music Bed";
    static constexpr const char* kRaceMusic = "Race Music";

    static engine::AudioClipPtr For(GameSound sound);
    static engine::AudioClipPtr For(GameMusic music);  // nullptr for None
    // The player's footsteps, a seamless loop.
    static engine::AudioClipPtr RunningLoop();
};

}  // namespace velmora
