#pragma once

#include "velmora/levels/LevelData.h"
#include "velmora/units/enemy/BotSkill.h"

namespace velmora {

// How the bots grow harder as the stage number rises, from the configuration asset
// "Bot Difficulty"; and the skill of one race's bots, from the level and the stage.
struct BotDifficulty {
    static constexpr const char* kResourcePath = "Bot Difficulty";

    // Added to both ends of the bots' speed range per stage past the first, up to the most.
    float stageSpeedStep = 0.01f;
    float stageSpeedMost = 0.1f;
    // Added to the mistake chance per stage past the first, up to the most.
    float stageMistakeStep = 0.0f;
    float stageMistakeMost = 0.0f;

    // The asset's values; the defaults above when the asset is absent.
    static BotDifficulty Load();

    BotSkill SkillFor(const LevelData& level, int stage) const;
};

}  // namespace velmora
