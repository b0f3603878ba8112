#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/audio/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "velmora/audio/GameAudioClips.h"
#include "velmora/audio/GameSound.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/feedback/UnitFeedbackController.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora {
namespace {

// A race scene with the audio manager running, hearing every sound that starts.
struct Heard {
    // Members are destroyed after the destructor's body, so the race is still there while the
    // static state is being reset.
    test::RaceFixture race;
    std::vector<std::string> sounds;

    Heard() {
        GameSounds::Reset();
        corvane::AudioManager::Initialize();
        engine::AudioSystem::Current()->soundStarted.Add(
            engine::ListenerId::Keyed(this, 1),
            [this](const engine::AudioClip& clip, float, float) { sounds.push_back(clip.Name()); });
    }
    ~Heard() {
        corvane::CorvaneCore::ResetStaticState();
        GameSounds::Reset();
    }
    // Matches by clip name, so two sounds that shared a clip would be counted together.
    int Count(GameSound s) const {
        const std::string name = GameAudioClips::For(s)->Name();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // The finger stays down until Lift, and both stamp the current unscaled time, so the hold
    // lasts as long as the race is advanced between them.
    void Hold() {
        const double t = engine::Time::UnscaledTime();
        engine::InputSystem::Current()->Script().Press(t, {270.0f, 480.0f});
    }
    void Lift() { engine::InputSystem::Current()->Script().Release(engine::Time::UnscaledTime()); }
};

TEST(UnitFeedback, RunningOverAGapSoundsStepsJumpAndLandingAndRaisesDust) {
    Heard h;
    h.race.Platform("First", -5.0f, 12.0f);
    h.race.Platform("Second", 15.0f, 80.0f);
    PlayerController* player = h.race.Player(glm::vec3(0.0f));
    auto* feedback = player->GetNode().GetComponent<UnitFeedbackController>();
    ASSERT_NE(feedback->runningAudio, nullptr);
    h.race.Seconds(0.3);
    h.race.CountdownDone();
    // The race is on but no finger is down, which separates standing still from waiting for the
    // start.
    h.race.Frames(2);
    EXPECT_FALSE(feedback->runningAudio->IsPlaying()) << "standing still makes no steps";

    h.Hold();
    h.race.Seconds(0.5);
    EXPECT_TRUE(feedback->runningAudio->IsPlaying());
    // Only the range is fixed: audible, and never louder than the constant, whatever the volume is
    // at this moment.
    EXPECT_GT(feedback->runningAudio->Volume(), 0.0f);
    EXPECT_LE(feedback->runningAudio->Volume(), UnitFeedbackController::kRunningVolume);

    // Being past z = 17 isn't enough, since the racer could still be in the air there; it must
    // also have stopped jumping.
    ASSERT_TRUE(h.race.RunUntil(
        [&] { return player->GetNode().Position().z > 17.0f && !player->IsJumping(); }, 6.0))
        << "the racer jumps the gap and lands";
    EXPECT_GE(h.Count(GameSound::Jump), 1);
    EXPECT_GE(h.Count(GameSound::Landing), 1);
    EXPECT_TRUE(feedback->landingDust->IsAlive());

    // The sound toggle silences the steps too, not only the effects.
    corvane::AudioManager::Mute();
    // The finger is still held throughout, so only the toggle can have stopped the steps, and
    // unmuting must bring them back without a new press.
    h.race.Seconds(0.4);
    EXPECT_FALSE(feedback->runningAudio->IsPlaying());
    corvane::AudioManager::UnMute();
    h.race.Seconds(0.4);
    EXPECT_TRUE(feedback->runningAudio->IsPlaying());

    h.Lift();
    h.race.Seconds(0.8);
    EXPECT_FALSE(feedback->runningAudio->IsPlaying()) << "lifting the finger stops the steps";
}

TEST(UnitFeedback, AFallIsAKnockOutAndTheRespawnSparkles) {
    Heard h;
    h.race.Platform("Floor", -5.0f, 40.0f);
    PlayerController* player = h.race.Player(glm::vec3(0.0f));
    auto* feedback = player->GetNode().GetComponent<UnitFeedbackController>();
    // With a single respawn point there is only one place to come back to.
    h.race.respawner->respawnPoints = {glm::vec3(0.0f, 1.0f, 0.0f)};
    h.race.Seconds(0.3);
    h.race.CountdownDone();
    h.race.Frames(2);
    player->UnitDead();  // as the death check does below the course
    // No frame runs between the death and this count, so the knock-out has to sound within
    // UnitDead itself. The respawn comes later and is waited for, up to 3 s.
    EXPECT_EQ(h.Count(GameSound::KnockOut), 1);
    ASSERT_TRUE(h.race.RunUntil([&] { return h.race.respawner->respawns > 0; }, 3.0));
    EXPECT_EQ(h.Count(GameSound::Respawn), 1);
    EXPECT_TRUE(feedback->respawnSparkle->IsAlive());
}

// Drops a racer so that its ball falls straight through the hoop's ring.
template <class Unit>
void DropThrough(test::RaceFixture& race, Unit* unit, const glm::vec3& ring) {
    // Places the root so that the ball, not the root, starts 1.5 above the ring. With the ring at
    // y = 4 and the ball 1 above the root, the root goes to 4.5 and the ball to 5.5. The
    // subtraction assumes a root without rotation or scale.
    engine::Node& n = unit->GetNode();
    const glm::vec3 ballLocal = n.Find("Ball")->LocalPosition();
    n.SetPosition(ring - ballLocal + glm::vec3(0.0f, 1.5f, 0.0f));
    // Sixty steps of 0.05 make 3 units, from 1.5 above the ring to 1.5 below it. A frame runs
    // after each small step so that the ball is seen on its way through, and the loop ends early
    // if the unit is switched off.
    for (int i = 0; i < 60 && n.ActiveInHierarchy(); ++i) {
        n.Translate({0.0f, -0.05f, 0.0f});
        race.Frames(1);
    }
}

TEST(UnitFeedback, OnlyThePlayersBallThrowsTheConfetti) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "bot");
        // Each round gets its own race and an empty list, so the bot's swish can't be counted for
        // the player.
        Heard h;
        auto* t =
            engine::Instantiate(
                [](engine::Node& n) {
                    CoursePrefabs::BuildFinishTrampoline(n, LevelFinishTrampoline{}, 3.2f, 12.0f);
                },
                "T", nullptr)
                ->GetComponent<TrampolineController>();
        auto* hoop = t->GetNode().GetComponentInChildren<BasketballHoopController>();
        ASSERT_NE(hoop->scoreConfettiVfx, nullptr);
        if (player)
            DropThrough(h.race, h.race.Player({20.0f, 0.0f, 0.0f}), t->HoopPosition());
        else
            DropThrough(h.race, h.race.Bot({20.0f, 0.0f, 0.0f}), t->HoopPosition());
        // The swish and the hit effect belong to any ball, while the confetti, the coins and the
        // score sound must follow the player flag.
        EXPECT_EQ(h.Count(GameSound::HoopSwish), 1);
        EXPECT_TRUE(hoop->hitBallVfx->IsAlive());
        EXPECT_EQ(hoop->scoreConfettiVfx->IsAlive(), player);
        EXPECT_EQ(hoop->coinBurstVfx->IsAlive(), player);
        EXPECT_EQ(h.Count(GameSound::Score), player ? 1 : 0);
    }
}

// The celebration belongs to a winning place: a player who scores behind three bots gets
// the coins' burst but no confetti.
TEST(UnitFeedback, ConfettiOnlyForAPlayerWhoScoresInTheTopThree) {
    for (int ahead : {0, 2, 3, 5}) {
        SCOPED_TRACE(std::to_string(ahead) + " bots scored before the player");
        Heard h;
        auto* t =
            engine::Instantiate(
                [](engine::Node& n) {
                    CoursePrefabs::BuildFinishTrampoline(n, LevelFinishTrampoline{}, 3.2f, 12.0f);
                },
                "T", nullptr)
                ->GetComponent<TrampolineController>();
        auto* hoop = t->GetNode().GetComponentInChildren<BasketballHoopController>();
        PlayerController* player = h.race.Player({20.0f, 0.0f, 0.0f});
        for (int i = 0; i < ahead; ++i) {
            EnemyController* bot = h.race.Bot({-20.0f - 3.0f * static_cast<float>(i), 0.0f, 0.0f});
            auto* data = bot->GetNode().GetComponent<UnitTraveledDataController>();
            ASSERT_NE(data, nullptr);
            RaceModel::Get().NoteFinished(data);
        }
        DropThrough(h.race, player, t->HoopPosition());
        EXPECT_TRUE(hoop->coinBurstVfx->IsAlive());
        EXPECT_EQ(hoop->scoreConfettiVfx->IsAlive(), ahead < 3);
    }
}

}  // namespace
}  // namespace velmora
