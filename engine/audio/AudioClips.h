#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds, made in code on first use and kept for the whole run.
class AudioClips {
  public:
    static constexpr const char* kClick = "Click";
    static constexpr const char* kClickSoft = "Click Soft";
    static constexpr const char* kWhoosh = "Whoosh";
    static constexpr const char* kJump = "Jump";
    static constexpr const char* kJumpHigh = "Jump High";
    static constexpr const char* kLanding = "Landing";
    static constexpr const char* kCoin = "Coin";
    static constexpr const char* kCrash = "Crash";
    static constexpr const char* kCountdownBeep = "Countdown Beep";
    static constexpr const char* kCountdownGo = "Countdown Go";
    static constexpr const char* kBoost = "Boost";
    static constexpr const char* kPop = "Pop";
    static constexpr const char* kScore = "Score";
    static constexpr const char* kMusicBed = "Music Bed";

    // nullptr for a name that is not one of ours.
    static AudioClipPtr Get(const std::string& name);
    static const std::vector<std::string>& Names();
};

}  // namespace engine
