#pragma once

#include "engine/audio/AudioClip.h"
#include "velmora/audio/GameSound.h"

namespace velmora {

// The clips behind the game's sounds and music: the engine's stock sounds where they
// fit, the rest made here. Each is made on first use and kept for the run.
class GameAudioClips {
  public:
    static engine::AudioClipPtr For(GameSound sound);
    static engine::AudioClipPtr For(GameMusic music);  // nullptr for None
    // The player's footsteps, a seamless loop.
    static engine::AudioClipPtr RunningLoop();
};

}  // namespace velmora
