#include "velmora/course/environment/CityBackgroundsScaleSetter.h"

#include <array>

#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace velmora {

void CityBackgroundsScaleSetter::InitData() {
    static constexpr std::array<float, 4> kAngles = {90.0f, 180.0f, 270.0f, 360.0f};
    for (engine::Node* node : models) {
        // The three draws happen for every entry, in this order, so a seed gives one city.
        const float h = engine::Random::Range(1.0f, 2.0f);
        const int k = engine::Random::RangeInclusive(0, 3);
        const float s = engine::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
        if (!node)
            continue;
        node->SetLocalScale({1.0f, h, 1.0f});
        node->SetLocalEulerAngles({0.0f, s * kAngles[static_cast<std::size_t>(k)], 0.0f});
    }
}

}  // namespace velmora
