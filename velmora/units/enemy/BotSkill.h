#pragma once

#include <cstddef>
#include <vector>

namespace velmora {

// One roof of the course as the bots see it: where it runs along z and how wide it is.
struct BotRoof {
    float zBegin = 0.0f;
    float zEnd = 0.0f;
    float xCenter = 0.0f;
    float halfWidth = 0.0f;
    bool building = false;  // a roof between the start and the finish
};

// How the bots of one race drive. The level file gives the character, the stage adds
// speed; defaults keep a bot on its wandering line with no finish choice and no mistakes.
struct BotSkill {
    // Shares of the configured move force a bot's own force is drawn from.
    float speedMin = 0.7f;
    float speedMax = 1.1f;
    // Chance per building roof that a bot swerves off its line for a moment.
    float mistakeChance = 0.0f;
    float mistakeSwerve = 5.0f;  // world units beyond the line
    float mistakeSeconds = 0.6f;

    // The course, for keeping the finish choice on the roofs and for the mistakes.
    std::vector<BotRoof> roofs;
    // Centre x of each finish trampoline; empty: no finish choice.
    std::vector<float> finishSlots;
    float finishRowZ = 0.0f;
    // How far before the row a bot picks its trampoline and starts heading for it.
    float finishApproach = 30.0f;
    // Margin kept from a roof's side while heading for the chosen trampoline.
    float roofMargin = 1.5f;

    // The roof under z or, over a gap, the one just left behind; null before the first.
    const BotRoof* RoofAtOrBefore(float z) const {
        const BotRoof* last = nullptr;
        for (const BotRoof& r : roofs)
            if (z >= r.zBegin)
                last = &r;
        return last;
    }
    // The roof under z, or null over a gap.
    const BotRoof* RoofAt(float z) const {
        for (const BotRoof& r : roofs)
            if (z >= r.zBegin && z <= r.zEnd)
                return &r;
        return nullptr;
    }
    int RoofIndexAt(float z) const {
        for (std::size_t i = 0; i < roofs.size(); ++i)
            if (z >= roofs[i].zBegin && z <= roofs[i].zEnd)
                return static_cast<int>(i);
        return -1;
    }
};

}  // namespace velmora
