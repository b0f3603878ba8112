#include "velmora/audio/GameSounds.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/audio/AudioManagerBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "velmora/audio/GameAudioClips.h"

namespace velmora {

namespace {

// ButtonClick has to stay the last enumerator: this count sizes the tables and bounds the index
// check in Play.
constexpr std::size_t kSoundCount = static_cast<std::size_t>(GameSound::ButtonClick) + 1;

struct State {
    std::array<double, kSoundCount> lastStart{};
    std::array<float, kSoundCount> lastGain{};
    std::array<bool, kSoundCount> played{};
};

State& S() {
    static State s;
    return s;
}

}  // namespace

float GameSounds::BaseVolume(GameSound sound) {
    // Music sits at 0.25 of a dense, rounded-off clip; frequent sounds stay under it, rare
    // big moments reach it. Each played alone peaks under -4 dBFS at the output gain, so
    // two at once over the music still stay clear of full scale.
    switch (sound) {
        case GameSound::Jump:
            return 0.2f;
        case GameSound::TrampolineBounce:
            return 0.3f;
        case GameSound::Landing:
            return 0.22f;
        case GameSound::Boost:
            return 0.28f;
        case GameSound::ObstacleBreak:
            return 0.32f;
        case GameSound::KnockOut:
            return 0.35f;
        case GameSound::Respawn:
            return 0.28f;
        case GameSound::CountdownBeep:
            return 0.3f;
        case GameSound::CountdownGo:
            return 0.35f;
        case GameSound::HoopSwish:
            return 0.32f;
        case GameSound::Score:
            return 0.36f;
        case GameSound::CoinTick:
            return 0.17f;
        case GameSound::WinSting:
        case GameSound::LoseSting:
            return 0.3f;
        case GameSound::ButtonClick:
            return 1.0f;  // as the framework's buttons play the same click
    }
    return 0.3f;
}

float GameSounds::DistanceGain(float distance) {
    if (distance <= kNearDistance)
        return 1.0f;
    if (distance >= kFarDistance)
        return 0.0f;
    // At 21.5, halfway between 8 and 35, u is 0.5 and the gain 0.25.
    const float u = 1.0f - (distance - kNearDistance) / (kFarDistance - kNearDistance);
    return u * u;
}

void GameSounds::Play(GameSound sound, float volume) {
    const auto index = static_cast<std::size_t>(sound);
    // A silent or muted request leaves before the table is touched, so it cannot hold back an
    // audible one right after it.
    if (index >= kSoundCount || volume <= 0.0f || corvane::AudioManager::IsMuted())
        return;
    State& s = S();
    const double now = engine::Time::UnscaledTime();
    // With a landing's base of 0.4, a bot at volume 0.25 gets 0.1. The player's own 0.4 within the
    // gap beats 0.15 and plays; another 0.4 does not beat 0.6 and is dropped.
    const float gain = std::min(1.0f, BaseVolume(sound) * volume);
    // A far bot's landing must not swallow the player's own a moment later.
    if (s.played[index] && now - s.lastStart[index] < kRepeatGap &&
        gain <= s.lastGain[index] * 1.5f)
        return;
    s.played[index] = true;
    // Dropped requests never get here, so the gap runs from the last sound that was played and a
    // steady stream cannot silence itself.
    s.lastStart[index] = now;
    s.lastGain[index] = gain;
    corvane::AudioManager::PlaySfx(GameAudioClips::For(sound), gain);
}

void GameSounds::PlayAt(GameSound sound, const glm::vec3& where, float volume) {
    // Without a main camera there is no distance to measure and the sound keeps its full volume.
    float gain = 1.0f;
    if (const engine::Camera* camera = engine::Camera::Main())
        gain = DistanceGain(glm::distance(camera->GetNode().Position(), where));
    Play(sound, volume * gain);
}

void GameSounds::PlayMusic(GameMusic music, float fadeSeconds) {
    // None is ignored, so it cannot be used to stop the music.
    if (music == GameMusic::None || CurrentMusic() == music)
        return;
    corvane::AudioManager::PlayMusic(GameAudioClips::For(music), fadeSeconds);
}

GameMusic GameSounds::CurrentMusic() {
    const corvane::AudioManagerBehaviour* b = corvane::AudioManager::Behaviour();
    if (!b)
        return GameMusic::None;
    const engine::AudioSource* active = b->MusicSource(b->ActiveMusicSourceIndex());
    // A paused bed still counts as current, so asking for it again does not start a new fade.
    if (!active || !(active->IsPlaying() || active->IsPaused()))
        return GameMusic::None;
    for (GameMusic m : {GameMusic::Menu, GameMusic::Race})
        if (active->Clip() == GameAudioClips::For(m))
            return m;
    return GameMusic::None;
}

GameSound GameSounds::FinishSting(GameLevelDoneType result) {
    return result == GameLevelDoneType::win ? GameSound::WinSting : GameSound::LoseSting;
}

void GameSounds::PlayFinish(GameLevelDoneType result) {
    Play(FinishSting(result));
    // The race bed gives way to the menu's under the sting; the next level's menu finds
    // it already playing.
    PlayMusic(GameMusic::Menu, kFinishMusicFade);
}

void GameSounds::SetUpMix() {
    if (engine::AudioSystem* audio = engine::AudioSystem::Current())
        audio->SetOutputGain(kOutputGain);
}

void GameSounds::Reset() {
    S() = State{};
}

}  // namespace velmora
