#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "velmora/levels/LevelData.h"

namespace velmora {

// One platform's roof seen from above, or a stretch of the course taken together.
struct CourseSpan {
    float zBegin = 0.0f, zEnd = 0.0f;
    float xMin = 0.0f, xMax = 0.0f;
    float top = 0.0f;  // the roof's height; of a stretch, its lowest roof
};

// One lot of the background city: a square building standing on the ground far below.
struct CityLot {
    int row = 0;
    float side = 1.0f;       // -1 left of the course, +1 right
    glm::vec3 base{0.0f};    // the middle of its foot
    float width = 1.0f;      // along x and z, so a quarter turn keeps its footprint
    float height = 1.0f;     // before CityBackgroundsScaleSetter's scale (up to twice)
    int tint = 0;            // index into the theme's tints
    bool built = true;       // false: an empty lot, left by a theme's density
    bool drawnOnly = false;  // in a theme's extra rows, beyond the level's own city
    std::uint32_t hash = 0;  // the lot's own variety, the same on every run
};

// Where the background buildings stand: along the course's real x extent at each z, clear
// of every roof, of the gaps racers fly across and of the camera riding behind them. No
// random draws: the variety comes from a hash of each lot, so the simulation's random
// stream is the same whatever the city looks like.
class CityLayout {
  public:
    static std::vector<CourseSpan> SpansOf(const std::vector<LevelPlatform>& platforms);

    // The stretch of course racers and the camera may take from z0 to z1: every platform
    // there, and across a gap both platforms beside it. Before the first and after the last
    // platform, that platform alone.
    static CourseSpan CourseExtent(const std::vector<CourseSpan>& course, float z0, float z1);

    // The level's lots first, in the order CityBackgroundsScaleSetter draws for them (row,
    // side, z), the theme's drawn-only rows after them.
    static std::vector<CityLot> Plan(const LevelCity& city, const ThemeCity& theme,
                                     const std::vector<CourseSpan>& course, float zBegin,
                                     float zEnd);

    static constexpr float kGroundY = -42.0f;
    // From the course's edge to the nearest building face.
    static constexpr float kClearance = 5.0f;
    // How far behind the racers the camera rides: a lot must also keep clear of the course
    // that far ahead of it.
    static constexpr float kCameraReach = 16.0f;
    // The nearest row stays this far under the roofs beside it, scaled up fully: a block
    // top near roof height beside a gap would read as a roof to land on.
    static constexpr float kBelowRoofs = 6.0f;
};

}  // namespace velmora
