#pragma once

namespace velmora {

// Every effect the game plays. Racers, course pieces and the camera play their own;
// screens play the countdown, coin and button sounds through GameSounds.
enum class GameSound {
    Jump,
    TrampolineBounce,
    Landing,
    Boost,
    ObstacleBreak,
    KnockOut,
    Respawn,
    CountdownBeep,
    CountdownGo,
    HoopSwish,
    Score,
    CoinTick,
    WinSting,   // the level is over and the player placed 1st to 3rd
    LoseSting,  // the level is over and the player placed 4th or worse
    ButtonClick,
};

// The two music beds; the audio manager cross-fades from one to the other.
enum class GameMusic {
    None,
    Menu,
    Race,
};

}  // namespace velmora
