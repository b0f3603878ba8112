/*
 * Checks the camera's projection from world to screen, the rays going back, and the choice of the
 * main camera. The fixture's camera starts unrotated, looking down +z at the app's screen, whose
 * origin is at the bottom left. Projected points carry the distance ahead in z, which is how a
 * test tells that a point is in front.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/app/App.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        // The app member is already built when this body runs, and CreateNode is not handed an
        // app, so the node relies on that order.
        node = CreateNode("Camera");
        camera = node->AddComponent<Camera>();
    }
    App app;  // 540×960 screen
    Node* node;
    Camera* camera;
};

TEST_F(CameraTest, PlusXShowsOnTheRightAndUpOnTopWhenLookingDownPlusZ) {
    const glm::vec3 right = camera->WorldToScreenPoint({1, 0, 5});
    const glm::vec3 left = camera->WorldToScreenPoint({-1, 0, 5});
    const glm::vec3 up = camera->WorldToScreenPoint({0, 1, 5});
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    EXPECT_GT(right.x, centre.x);
    EXPECT_LT(left.x, centre.x);
    EXPECT_GT(up.y, centre.y);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
}

TEST_F(CameraTest, PositiveYawTurnsTheViewTowardsPlusX) {
    node->SetLocalEulerAngles({0, 90, 0});  // now looking down +x; +z... is on the left
    const glm::vec3 ahead = camera->WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(ahead.x, 270.0f, 1e-2f);
    EXPECT_GT(ahead.z, 0.0f);
    EXPECT_LT(camera->WorldToScreenPoint({5, 0, 1}).x, 270.0f);
}

// Projects a point, casts a ray back through the resulting pixel and compares directions. A dot
// product above 0.99999 allows an error of about a quarter of a degree.
TEST_F(CameraTest, ScreenPointRaysHitWhatTheScreenShowsThere) {
    node->SetLocalPosition({1, 2, -3});
    node->SetLocalEulerAngles({15, 20, 0});
    camera->SetFieldOfView(50);
    for (const glm::vec3 p : {glm::vec3(2, 1, 6), glm::vec3(-1, 3, 9), glm::vec3(0.5f, 0, 4)}) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        const Ray r = camera->ScreenPointToRay({s.x, s.y});
        const glm::vec3 toP = glm::normalize(p - r.origin);
        EXPECT_GT(glm::dot(toP, r.direction), 0.99999f);
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraWithTheHighestDepth) {
    Node* other = CreateNode("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    second->depth = 2;
    EXPECT_EQ(Camera::Main(), second);
    // Deactivating the node is enough to take its camera out of the choice, although its depth is
    // still the highest.
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);
}

}  // namespace
}  // namespace engine
