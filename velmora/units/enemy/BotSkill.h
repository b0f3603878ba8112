#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "velmora/course/routes/RacingLine.h"

namespace velmora {

// One roof of the course as the bots see it: where it runs along z and how wide it is.
struct BotRoof {
    float zBegin = 0.0f;
    float zEnd = 0.0f;
    float xCenter = 0.0f;
    float halfWidth = 0.0f;
    bool building = false;  // a roof between the start and the finish
};

// A line down the course from one start spot: the middle of the roofs, shifting from roof
// to roof where the course shifts, and taking one branch where it forks.
struct BotLine {
    glm::vec2 start{0.0f};  // x, z
    std::shared_ptr<const RacingLine> line;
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
    // Lines from the start spots; none: the bots wander about x = 0.
    std::vector<BotLine> lines;
    // Kept from a roof's side while wandering about the line.
    float wanderMargin = 1.0f;

    // The line that starts nearest (x, z); null when there are none.
    const RacingLine* LineFrom(float x, float z) const {
        const RacingLine* best = nullptr;
        float bestD = 0.0f;
        for (const BotLine& l : lines) {
            const float d = std::hypot(l.start.x - x, l.start.y - z);
            if (l.line && (!best || d < bestD)) {
                best = l.line.get();
                bestD = d;
            }
        }
        return best;
    }
    // The roof under (x, z), or the one nearest x of those under z; null over a gap.
    const BotRoof* RoofUnder(float x, float z) const {
        const BotRoof* best = nullptr;
        float bestD = 0.0f;
        for (const BotRoof& r : roofs)
            if (z >= r.zBegin && z <= r.zEnd) {
                const float d = std::fabs(x - r.xCenter) - r.halfWidth;
                if (!best || d < bestD) {
                    best = &r;
                    bestD = d;
                }
            }
        return best;
    }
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
