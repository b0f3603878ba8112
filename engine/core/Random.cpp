#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

#include <stb_perlin.h>

namespace engine {

std::uint64_t Random::seed_ = 0;
// Nonzero start values let draws work before InitState; an all-zero state would yield zeros
// forever.
std::uint64_t Random::state_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull,
                                   0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : state_)
        s = SplitMix(x);
}

// xoshiro256**
std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    const auto bits = static_cast<std::uint32_t>(NextBits() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    if (min > max)
        std::swap(min, max);
    // The clamp catches rounding that would step past an end.
    return std::clamp(min + (max - min) * Value(), min, max);
}

int Random::RangeInclusive(int min, int max) {
    if (min > max)
        std::swap(min, max);
    // Widened to 64 bits because the full int range spans 2^32 values.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    // For -2..3 the span is 6, so the top 4 of the 2^64 values are redrawn and r % 6 gives an even
    // 0..5, shifted to -2..3.
    do {
        r = NextBits();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

int Random::RangeExclusive(int min, int max) {
    if (max <= min)
        return min;
    return RangeInclusive(min, max - 1);
}

glm::vec2 Random::InsideUnitCircle() {
    // One draw per statement: the order a constructor's arguments are evaluated in is up
    // to the compiler (gcc goes right to left, clang left to right).
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.0f)
            return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f)
            return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Too near the centre, the division would magnify rounding or divide by zero.
        if (len > 1e-4f)
            return p / len;
    }
}

float Random::PerlinNoise(float x, float y) {
    // stb's gradient noise is roughly in [-1, 1] and zero on the integer lattice.
    const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    // Lattice points, where n is 0, give 0.5.
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

}  // namespace engine
