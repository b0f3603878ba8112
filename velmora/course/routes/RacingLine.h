#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velmora {

// A line through the course: the x a racer aims for at each z, sampled every `dz` from
// `z0`. Read between samples by straight blending; before and after it holds its ends.
struct RacingLine {
    float z0 = 0.0f;
    float dz = 1.0f;
    std::vector<float> xs;

    bool Empty() const { return xs.empty(); }
    float EndZ() const { return z0 + dz * static_cast<float>(xs.empty() ? 0 : xs.size() - 1); }

    float X(float z) const {
        if (xs.empty())
            return 0.0f;
        const float u = (z - z0) / dz;
        if (!(u > 0.0f))
            return xs.front();
        const std::size_t i = static_cast<std::size_t>(u);
        if (i + 1 >= xs.size())
            return xs.back();
        const float t = u - static_cast<float>(i);
        return xs[i] + (xs[i + 1] - xs[i]) * t;
    }
};

}  // namespace velmora
