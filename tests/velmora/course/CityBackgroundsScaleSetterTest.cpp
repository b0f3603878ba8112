/*
 * Checks that the setter gives buildings a random height and a random signed turn by replaying the
 * random stream. The test draws the expected values itself, seeds again with the same number, lets
 * InitData draw and compares the two. This ties the setter to three draws per building in the
 * order height, table index, sign; another order or count shifts the values that follow.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "velmora/course/environment/CityBackgroundsScaleSetter.h"

namespace velmora {
namespace {

// Yaw in degrees of a turn about the up axis, read back from the rotation.
float YawOf(const engine::Node& n) {
    // Forward turned by a yaw a becomes (sin a, 0, cos a), so atan2 of x and z gives a back.
    const glm::vec3 f = n.LocalRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(CityBackgroundsScaleSetter, DrawsHeightTableIndexAndSignPerBuilding) {
    engine::App app;
    engine::Node* group = engine::CreateNode("City");
    std::vector<engine::Node*> buildings;
    for (int i = 0; i < 24; ++i)
        buildings.push_back(group->CreateChild("B" + std::to_string(i)));

    engine::Random::InitState(77);
    struct Draw {
        float h;
        int k;
        float s;
    };
    std::vector<Draw> expected;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        const float h = engine::Random::Range(1.0f, 2.0f);
        const int k = engine::Random::RangeInclusive(0, 3);
        const float s = engine::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
        expected.push_back({h, k, s});
    }

    engine::Random::InitState(77);
    auto* setter = group->AddComponent<CityBackgroundsScaleSetter>();
    setter->models = buildings;
    setter->InitData();

    const float table[] = {90, 180, 270, 360};
    bool sawNegative = false, sawPositive = false;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& b = *buildings[i];
        EXPECT_EQ(b.LocalScale(), glm::vec3(1.0f, expected[i].h, 1.0f));
        EXPECT_GE(b.LocalScale().y, 1.0f);
        EXPECT_LE(b.LocalScale().y, 2.0f);
        // Only a turn about up: the up axis stays up.
        const glm::vec3 up = b.LocalRotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.y, 1.0f, 1e-5f);
        // Wraps the signed turn into -180 up to 180: for +270, 810 mod 360 is 90, giving -90; for
        // -360, 180 stays 180, giving 0.
        float want = std::fmod(expected[i].s * table[expected[i].k] + 540.0f, 360.0f) - 180.0f;
        float got = YawOf(b);
        // Compares on the circle, so -180 and 180 count as equal: -360 + 540 is 180, and the
        // difference comes out as 0.
        float diff = std::fabs(std::fmod(want - got + 540.0f, 360.0f) - 180.0f);
        EXPECT_LT(diff, 0.01f);
        (expected[i].s < 0 ? sawNegative : sawPositive) = true;
    }
    // Fails if the seed happened to draw a single sign, which would leave the other one untested.
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(CityBackgroundsScaleSetter, MinusFullTurnLooksLikeNoTurn) {
    engine::App app;
    engine::Node* b = engine::CreateNode("B");
    b->SetLocalEulerAngles({0.0f, -360.0f, 0.0f});
    const glm::vec3 f = b->LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.z, 1.0f, 1e-5f);
    EXPECT_NEAR(f.x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace velmora
