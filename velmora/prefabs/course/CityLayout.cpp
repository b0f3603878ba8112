#include "velmora/prefabs/course/CityLayout.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Unit(std::uint32_t h) {
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);  // [0, 1)
}

}  // namespace

std::vector<CourseSpan> CityLayout::SpansOf(const std::vector<LevelPlatform>& platforms) {
    std::vector<CourseSpan> out;
    out.reserve(platforms.size());
    for (const LevelPlatform& p : platforms)
        out.push_back({p.position.z - p.size.y * 0.5f, p.position.z + p.size.y * 0.5f,
                       p.position.x - p.size.x * 0.5f, p.position.x + p.size.x * 0.5f,
                       p.position.y});
    return out;
}

CourseSpan CityLayout::CourseExtent(const std::vector<CourseSpan>& course, float z0, float z1) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    CourseSpan out{z0, z1, kInf, -kInf, kInf};
    for (std::size_t i = 0; i < course.size(); ++i) {
        // A platform reaches over the gaps beside it: racers cross them from one to the next.
        const float lo = i == 0 ? -kInf : course[i - 1].zEnd;
        const float hi = i + 1 == course.size() ? kInf : course[i + 1].zBegin;
        if (hi < z0 || lo > z1)
            continue;
        out.xMin = std::min(out.xMin, course[i].xMin);
        out.xMax = std::max(out.xMax, course[i].xMax);
        out.top = std::min(out.top, course[i].top);
    }
    if (out.xMin > out.xMax)
        out.xMin = out.xMax = out.top = 0.0f;
    return out;
}

std::vector<CityLot> CityLayout::Plan(const LevelCity& city, const ThemeCity& theme,
                                      const std::vector<CourseSpan>& course, float zBegin,
                                      float zEnd) {
    std::vector<CityLot> lots;
    const float w = city.spacing * 0.8f;
    const float rowGap = city.spacing * 0.3f;
    const int rows = city.rows + theme.extraRows;
    const int tints = std::max(1, static_cast<int>(theme.tints.size()));
    const std::uint32_t levelSeed = Mix(static_cast<std::uint32_t>(zEnd * 16.0f) ^ 0x9e3779b9u);
    int k = 0;
    for (int row = 0; row < rows; ++row)
        for (float side : {-1.0f, 1.0f})
            // The same walk along z as the level's city has always had: one lot per step.
            for (float z = zBegin; z <= zEnd; z += city.spacing) {
                CityLot lot;
                lot.row = row;
                lot.side = side;
                lot.width = w;
                lot.drawnOnly = row >= city.rows;
                lot.hash = Mix(levelSeed + static_cast<std::uint32_t>(k) * 0x632be5abu);
                const float zc = z + (row % 2 ? city.spacing * 0.5f : 0.0f);
                const float z0 = zc - w * 0.5f, z1 = zc + w * 0.5f;
                const CourseSpan near =
                    CourseExtent(course, z0 - kClearance, z1 + kCameraReach + kClearance);
                // Distances outward from the course's middle line on this side.
                float face = (side > 0 ? near.xMax : -near.xMin) + kClearance;
                for (const CityLot& inner : lots) {
                    if (inner.side != side || inner.row >= row)
                        continue;
                    const float iz = inner.base.z, ih = inner.width * 0.5f;
                    if (iz + ih > z0 - 0.01f && iz - ih < z1 + 0.01f)
                        face = std::max(face, side * inner.base.x + ih + rowGap);
                }
                lot.base = {side * (face + w * 0.5f), kGroundY, zc};

                float h = city.baseHeight * (1.0f + 0.5f * static_cast<float>(row)) * theme.height;
                h *= 1.0f + theme.heightVariety * (2.0f * Unit(Mix(lot.hash)) - 1.0f) * 0.7f;
                if (row == 0)
                    h = std::min(h, (near.top - kBelowRoofs - kGroundY) * 0.5f);
                lot.height = std::max(h, 2.0f);
                lot.tint = k % tints;
                lot.built = Unit(lot.hash) < theme.density;
                lots.push_back(lot);
                ++k;
            }
    return lots;
}

}  // namespace velmora
