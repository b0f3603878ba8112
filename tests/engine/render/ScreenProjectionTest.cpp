#include "engine/render/ScreenProjection.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

class ScreenProjectionTest : public ::testing::Test {
  protected:
    ScreenProjectionTest() {
        node = CreateNode("Camera");
        camera = node->AddComponent<Camera>();
        node->SetLocalPosition({1, 2, -3});
        node->SetLocalEulerAngles({15, 20, 0});
        camera->SetFieldOfView(50);
    }
    App app;
    Node* node;
    Camera* camera;
};

TEST_F(ScreenProjectionTest, APointMovedByAScreenOffsetShowsThatFarAway) {
    for (const glm::vec3 p : {glm::vec3(2, 1, 6), glm::vec3(-1, 3, 9)}) {
        for (const glm::vec2 offset : {glm::vec2(40, 0), glm::vec2(0, -25), glm::vec2(-12, 30)}) {
            const glm::vec3 moved = WorldForScreenOffset(*camera, p, offset);
            const glm::vec2 shown = glm::vec2(camera->WorldToScreenPoint(moved)) -
                                    glm::vec2(camera->WorldToScreenPoint(p));
            EXPECT_NEAR(shown.x, offset.x, 0.5f);
            EXPECT_NEAR(shown.y, offset.y, 0.5f);
        }
    }
}

TEST_F(ScreenProjectionTest, PixelsPerUnitMatchesWhatTheCameraShows) {
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalEulerAngles({0, 0, 0});
    const float h = static_cast<float>(Input::ScreenHeight());
    for (float depth : {2.0f, 5.0f, 20.0f}) {
        const float shown = camera->WorldToScreenPoint({0, 1, depth}).y -
                            camera->WorldToScreenPoint({0, 0, depth}).y;
        EXPECT_NEAR(PixelsPerUnit(*camera, depth, h), shown, 0.01f * shown) << depth;
    }
}

TEST(Approach, MovesByTheRateAndSettlesOnTheTarget) {
    struct Case {
        float current, target, rate, dt, expected;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 10.0f, 0.05f, 0.5f},    // half way
                          Case{0.0f, 1.0f, 10.0f, 1.0f, 1.0f},     // a long frame lands
                          Case{0.998f, 1.0f, 1.0f, 0.01f, 1.0f},   // close enough snaps
                          Case{1.0f, 0.0f, 10.0f, 0.0f, 1.0f},     // no time, no change
                          Case{0.5f, 0.5f, 10.0f, 0.1f, 0.5f}}) {  // already there
        EXPECT_FLOAT_EQ(Approach(c.current, c.target, c.rate, c.dt), c.expected)
            << c.current << " -> " << c.target;
    }
}

}  // namespace
}  // namespace engine
