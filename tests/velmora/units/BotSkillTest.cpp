/*
 * Checks how a bot's skill settings shape its run: the line it aims for, its mistakes, its drawn
 * speed and how the stage number raises the difficulty. Most tests do not let the bot run the
 * course; they ask its brain for the target x at chosen z values. Those queries change the brain,
 * since they choose the finish slot and roll for mistakes, so the order of the calls is part of
 * each test.
 */
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "velmora/levels/BotDifficulty.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyBrainController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/enemy/EnemyForwardMovement.h"

namespace velmora::test {
namespace {

// A course of a start roof, one narrow building roof and a wide finish with five slots.
BotSkill Course() {
    BotSkill s;
    // The first two numbers are the z range of a roof, then come its centre x and half its width.
    // The second roof thus reaches from z 14 to 60 and 3 to either side.
    s.roofs = {{-10.0f, 10.0f, 0.0f, 8.0f, false},
               {14.0f, 60.0f, 0.0f, 3.0f, true},
               {64.0f, 100.0f, 0.0f, 12.0f, false}};
    s.finishSlots = {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f};
    // The row is at 78 and the approach is 30 long, so z 59, which is 19 before the row, already
    // lies on the approach.
    s.finishRowZ = 78.0f;
    s.finishApproach = 30.0f;
    return s;
}

TEST(BotSkill, BotsSpreadOverTheFinishRowButKeepToTheRoofBeforeIt) {
    RaceFixture f;
    f.Platform("Floor", -10.0f, 100.0f, 30.0f);
    std::set<int> slots;
    for (int i = 0; i < 12; ++i) {
        EnemyBrainController* brain = f.Bot(glm::vec3(0.0f, 0.0f, 0.0f))->Brain();
        brain->SetSkill(Course());
        EXPECT_EQ(brain->FinishSlot(), -1) << "chosen only on the approach";
        // On the narrow roof before the finish: pulled towards the slot, held 1.5 inside.
        const float onBridge = brain->TargetLineX(59.0f);
        // The query just above is what picked the slot, which was -1 before it. The slot is used
        // as an index below, so the test stops here if none was picked.
        ASSERT_GE(brain->FinishSlot(), 0);
        // Half the roof's width of 3 less the margin of 1.5 leaves 1.5 to either side, even for a
        // bot drawn to the slot at 8.
        EXPECT_LE(std::fabs(onBridge), 3.0f - 1.5f + 1e-4f);
        // On the finish roof, after the blend: on the slot's centre.
        const float slot = Course().finishSlots[static_cast<std::size_t>(brain->FinishSlot())];
        EXPECT_FLOAT_EQ(brain->TargetLineX(75.0f), slot);
        EXPECT_FLOAT_EQ(brain->TargetLineX(90.0f), slot) << "the choice is kept";
        slots.insert(brain->FinishSlot());
    }
    // A loose bound on a random draw: if all five slots are equally likely, twelve bots land on
    // fewer than three of them about once in 6000 runs.
    EXPECT_GE(slots.size(), 3u);
}

// No skill is set here, so neither a slot nor a mistake may shift the target from the plain noise
// line.
TEST(BotSkill, WithoutACourseTheBotFollowsItsWanderingLine) {
    RaceFixture f;
    f.Platform("Floor", -10.0f, 100.0f, 30.0f);
    EnemyBrainController* brain = f.Bot(glm::vec3(1.0f, 0.0f, 0.0f))->Brain();
    for (float z : {0.0f, 30.0f, 80.0f})
        EXPECT_FLOAT_EQ(brain->TargetLineX(z),
                        brain->GetNoiseValues(z, brain->CurrentNoiseScale()));
    EXPECT_EQ(brain->FinishSlot(), -1);
    EXPECT_EQ(brain->MistakesMade(), 0);
}

TEST(BotSkill, AMistakeSwervesOffTheLineOnceOnItsRoofForItsDuration) {
    RaceFixture f;
    f.Platform("Floor", -10.0f, 100.0f, 30.0f);
    // Chances of 0 and 1 make the outcome of the roll certain, so the test does not depend on
    // luck.
    for (const float chance : {0.0f, 1.0f}) {
        SCOPED_TRACE(chance);
        EnemyBrainController* brain = f.Bot(glm::vec3(0.0f, 0.0f, 0.0f))->Brain();
        BotSkill s = Course();
        // Without slots there is no pull towards the finish, which would otherwise mix with the
        // swerve at z 59.
        s.finishSlots.clear();
        s.mistakeChance = chance;
        s.mistakeSwerve = 5.0f;
        s.mistakeSeconds = 0.5f;
        brain->SetSkill(s);
        // Subtracting the wandering line leaves only the swerve, so 0 means the bot is on its
        // line.
        const auto off = [&](float z) {
            return brain->TargetLineX(z) - brain->GetNoiseValues(z, brain->CurrentNoiseScale());
        };
        EXPECT_FLOAT_EQ(off(5.0f), 0.0f) << "no mistakes on the start roof";
        // The roof is 46 long from z 14, so the spot lies between 23.2 (20 %) and 50.8 (80 %).
        // 14.5 comes before any such spot and 59 after it.
        EXPECT_FLOAT_EQ(off(14.5f), 0.0f) << "not yet at the spot of the mistake";
        const float during = off(59.0f);  // past any spot between 20 % and 80 % of the roof
        if (chance == 0.0f) {
            EXPECT_FLOAT_EQ(during, 0.0f);
            EXPECT_EQ(brain->MistakesMade(), 0);
            continue;
        }
        // The swerve may go to either side, so only its size is checked.
        EXPECT_NEAR(std::fabs(during), 5.0f, 1e-4f);
        EXPECT_TRUE(brain->MakingMistake());
        // 0.6 s outlasts the mistake's 0.5 s. The next query is still on the same roof, where a
        // second roll would raise the count to 2.
        f.Seconds(0.6);
        EXPECT_FLOAT_EQ(off(59.5f), 0.0f) << "the swerve is over";
        EXPECT_EQ(brain->MistakesMade(), 1) << "one roll per roof";
    }
}

TEST(BotSkill, SpeedRangeMovesTheDrawnForceAndTheStageAddsToIt) {
    RaceFixture f;
    f.Platform("Floor", -10.0f, 100.0f, 30.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f, 0.0f, 0.0f));
    const float drawn = bot->ForwardMovement()->moveForce / RacerPrefabs::kEnemyMoveForce;
    // Turns the drawn force into its place in the default range of 0.7 to 1.1. A draw of 0.9 is at
    // 0.5, and in the new range of 1.0 to 1.2 it must become 1.1, so the draw is moved and not
    // repeated.
    const float where = (drawn - 0.7f) / 0.4f;
    BotSkill s;
    s.speedMin = 1.0f;
    s.speedMax = 1.2f;
    bot->Brain()->SetSkill(s);
    EXPECT_NEAR(bot->ForwardMovement()->moveForce / RacerPrefabs::kEnemyMoveForce,
                1.0f + where * 0.2f, 1e-5f);

    // Two platforms give two roofs, and the three trampolines on the last one give three finish
    // slots.
    LevelData level;
    level.platforms.resize(2);
    level.platforms[1].trampolines.resize(3);
    level.bots.speedMin = 0.8f;
    level.bots.speedMax = 1.0f;
    level.bots.mistakeChance = 0.2f;
    BotDifficulty d;
    d.stageSpeedStep = 0.02f;
    d.stageSpeedMost = 0.05f;
    d.stageMistakeStep = 0.1f;
    d.stageMistakeMost = 0.15f;
    struct Row {
        int stage;
        float speedMin, mistake;
    };
    // Stage 1 adds nothing, and each later stage adds one step up to the cap. Stage 3 would add
    // 0.2 to the mistake chance but is held at 0.15, giving 0.35; stage 40 is held at 0.05 extra
    // speed, giving 0.85.
    for (const Row& r :
         {Row{1, 0.8f, 0.2f}, Row{2, 0.82f, 0.3f}, Row{3, 0.84f, 0.35f}, Row{40, 0.85f, 0.35f}}) {
        SCOPED_TRACE(r.stage);
        const BotSkill k = d.SkillFor(level, r.stage);
        EXPECT_NEAR(k.speedMin, r.speedMin, 1e-5f);
        // Both ends of the range move by the same amount, so its width stays 0.2.
        EXPECT_NEAR(k.speedMax - k.speedMin, 0.2f, 1e-5f);
        EXPECT_NEAR(k.mistakeChance, r.mistake, 1e-5f);
        EXPECT_EQ(k.finishSlots.size(), 3u);
        EXPECT_EQ(k.roofs.size(), 2u);
    }
}

}  // namespace
}  // namespace velmora::test
