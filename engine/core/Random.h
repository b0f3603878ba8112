#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The one seeded random stream of the app. Distributions are computed here rather than
// with <random>'s, whose results differ between standard libraries, so a seed gives the
// same run everywhere.
class Random {
  public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t Seed() { return seed_; }

    static float Value();                         // [0, 1]
    static float Range(float min, float max);     // inclusive of both ends
    static int RangeInclusive(int min, int max);  // min..max
    static int RangeExclusive(int min, int max);  // min..max-1; returns min when empty
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();
    static glm::vec3 InsideUnitSphere();
    // Smooth 2-D noise in [0, 1]; the same for the same arguments, whatever the seed.
    static float PerlinNoise(float x, float y);

    static std::uint64_t NextBits();

  private:
    static std::uint64_t seed_;
    static std::uint64_t state_[4];
};

}  // namespace engine
