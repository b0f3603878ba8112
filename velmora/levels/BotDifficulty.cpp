#include "velmora/levels/BotDifficulty.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "velmora/levels/RoutePlanner.h"

namespace velmora {

BotDifficulty BotDifficulty::Load() {
    BotDifficulty d;
    if (!engine::Resources::Exists(kResourcePath))
        return d;
    const engine::JsonReader r = engine::Resources::Reader(kResourcePath);
    r.OnlyKeys({"stageSpeedStep", "stageSpeedMost", "stageMistakeStep", "stageMistakeMost"});
    d.stageSpeedStep =
        r.Has("stageSpeedStep") ? r.FloatIn("stageSpeedStep", 0.0f, 1.0f) : d.stageSpeedStep;
    d.stageSpeedMost =
        r.Has("stageSpeedMost") ? r.FloatIn("stageSpeedMost", 0.0f, 1.0f) : d.stageSpeedMost;
    d.stageMistakeStep =
        r.Has("stageMistakeStep") ? r.FloatIn("stageMistakeStep", 0.0f, 1.0f) : d.stageMistakeStep;
    d.stageMistakeMost =
        r.Has("stageMistakeMost") ? r.FloatIn("stageMistakeMost", 0.0f, 1.0f) : d.stageMistakeMost;
    return d;
}

BotSkill BotDifficulty::SkillFor(const LevelData& level, int stage) const {
    BotSkill skill;
    const float past = static_cast<float>(std::max(0, stage - 1));
    const float speed = std::min(stageSpeedMost, past * stageSpeedStep);
    skill.speedMin = level.bots.speedMin + speed;
    skill.speedMax = level.bots.speedMax + speed;
    skill.mistakeChance = std::min(
        1.0f, level.bots.mistakeChance + std::min(stageMistakeMost, past * stageMistakeStep));
    skill.mistakeSwerve = level.bots.mistakeSwerve;
    skill.mistakeSeconds = level.bots.mistakeSeconds;

    for (std::size_t i = 0; i < level.platforms.size(); ++i) {
        const LevelPlatform& p = level.platforms[i];
        skill.roofs.push_back({p.position.z - p.size.y * 0.5f, p.position.z + p.size.y * 0.5f,
                               p.position.x, p.size.x * 0.5f, p.type == PlatformType::Building});
    }
    const LevelPlatform& finish = level.Finish();
    skill.finishSlots = RoutePlanner::PadXs(level);
    skill.finishRowZ = RoutePlanner::PadRowZ(level);
    // Heading for a side trampoline earlier would steer bots into the last roof's
    // obstacles and off its sides.
    skill.finishApproach = finish.trampolineZ;

    // A line from each start spot. Bots do not look at obstacles; each line has its own
    // taste for the roofs, so where the course forks the field splits.
    const LevelPlatform& start = level.Start();
    for (const glm::vec3& spot : start.spawnPoints) {
        RouteWish wish;
        wish.startX = start.position.x + spot.x;
        wish.startZ = start.position.z + spot.z;
        wish.margin = 1.3f;
        wish.centreWeight = 0.3f;
        wish.sideWeight = 0.05f;
        for (std::size_t i = 0; i < level.platforms.size(); ++i)
            wish.roofBias.push_back(engine::Random::Range(0.0f, 0.2f));
        Route route = RoutePlanner::Plan(level, wish);
        if (route.feasible)
            skill.lines.push_back({{wish.startX, wish.startZ},
                                   std::make_shared<const RacingLine>(std::move(route.line))});
    }
    return skill;
}

}  // namespace velmora
