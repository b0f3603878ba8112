#pragma once

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace corvane {

// In-place shuffle on the app's seeded random stream: element i is swapped with one
// picked uniformly among i … count − 1.
template <class T>
void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::RangeInclusive(i, count - 1);
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace corvane
