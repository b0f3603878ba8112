/*
 * Casts rays and overlap spheres into small scenes and checks which colliders come back. The
 * fixture supplies the nodes, static boxes and simulation steps; each test places colliders on
 * named layers, then queries with a mask built from those names. Together they pin down that
 * filtering goes by the layer of the collider's own node, that triggers are seen, and that results
 * are colliders and not bodies.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

namespace velmora_test {
namespace {

using namespace engine;

// All boxes lie on the z axis in the ray's path, so the mask and the length alone decide the
// answer. A box has an edge of 1, so the wall centred at 10 is met at 9.5.
TEST_F(PhysicsTest, RaycastSeesOnlyMaskedLayersAndReportsTheNearestHit) {
    StaticBox("Crate", {0, 0, 5}, glm::vec3(1.0f), "Obstacle");
    Node* wall = StaticBox("Wall", {0, 0, 10}, glm::vec3(1.0f), "Ground");
    StaticBox("FarWall", {0, 0, 15}, glm::vec3(1.0f), "Ground");
    Node* zone = StaticBox("Zone", {0, 0, 20}, glm::vec3(1.0f), "Unit");
    zone->GetComponent<Collider>()->SetIsTrigger(true);

    struct Case {
        LayerMask mask;
        float length;
        const char* hit;  // null: no hit
        float distance;
    };
    // A length of 9 ends before the wall's face at 9.5 and finds nothing. With both layers in the
    // mask the crate wins at 4.5, being nearer.
    const Case cases[] = {
        {LayerMask::GetMask({"Ground"}), 30, "Wall", 9.5f},
        {LayerMask::GetMask({"Obstacle"}), 30, "Crate", 4.5f},
        {LayerMask::GetMask({"Ground", "Obstacle"}), 30, "Crate", 4.5f},
        {LayerMask::GetMask({"Ground"}), 9.0f, nullptr, 0},
        {LayerMask::GetMask({"Unit"}), 30, "Zone", 19.5f},  // triggers are seen
        {LayerMask::GetMask({"UnitBall"}), 30, nullptr, 0},
        {LayerMask::GetMask({"No Such Layer"}), 30, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit ? c.hit : "none");
        RaycastHit hit;
        // The direction need not be a unit vector.
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 3}, c.length, c.mask, hit);
        // Fatal, because the fields of hit are read below only on the strength of this answer.
        ASSERT_EQ(any, c.hit != nullptr);
        if (!c.hit)
            continue;
        EXPECT_EQ(hit.collider->GetNode().Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along z, so the point's z equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    // A zero vector has no direction to normalise; the answer is no hit, even with all layers in
    // the mask.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 30, LayerMask::Everything()));
    (void)wall;
}

// Front is centred at z = 9 and Deck at z = 11, on different layers under one body. The ray for
// Ground has to pass through Front and report Deck at 10.5, so the mask must be applied to each
// child and not to the body as a whole.
TEST_F(PhysicsTest, RaycastTellsTheChildCollidersOfOneBodyApart) {
    Node* root = CreateNode("Trampoline");
    root->SetPosition({0, 0, 10});
    Node* front = root->CreateChild("Front");
    front->SetLocalPosition({0, 0, -1});
    front->SetLayer(Layers::NameToLayer("Obstacle"));
    front->AddComponent<BoxCollider>(glm::vec3(1.0f));
    Node* deck = root->CreateChild("Deck");
    deck->SetLocalPosition({0, 0, 1});
    deck->SetLayer(Layers::NameToLayer("Ground"));
    deck->AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto* body = root->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not move the body during the step and the distances stay exact.
    body->SetIsKinematic(true);
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30, LayerMask::GetMask({"Ground"}), hit));
    EXPECT_EQ(hit.collider->NodePtr(), deck);
    // The collider belongs to the child node, while the body reported is the one on its parent.
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30, LayerMask::GetMask({"Obstacle"}), hit));
    EXPECT_EQ(hit.collider->NodePtr(), front);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

// The box on Piece starts 0.75 from the origin and its sphere about 0.84, both within 1.75. Far
// starts at 4.75, out of reach, and OtherLayer is near enough but on another layer.
TEST_F(PhysicsTest, OverlapSphereFindsEveryColliderOfTheMaskInReach) {
    Node* piece = CreateNode("Piece");
    piece->SetLayer(Layers::NameToLayer("Ignore Unit"));
    piece->SetPosition({1, 0, 0});
    piece->AddComponent<BoxCollider>(glm::vec3(0.5f));
    piece->AddComponent<SphereCollider>(0.2f, glm::vec3(0, 0.3f, 0));
    piece->AddComponent<Rigidbody>()->SetIsKinematic(true);
    StaticBox("Far", {5, 0, 0}, glm::vec3(0.5f), "Ignore Unit");
    StaticBox("OtherLayer", {0, 0, 1}, glm::vec3(0.5f), "Ground");
    Steps(1);

    const auto found =
        Physics::OverlapSphere({0, 0, 0}, 1.75f, LayerMask::GetMask({"Ignore Unit"}));
    ASSERT_EQ(found.size(), 2u) << "a body with two colliders is found twice";
    EXPECT_EQ(found[0]->NodePtr(), piece);
    EXPECT_EQ(found[1]->NodePtr(), piece);
    // Both entries share a node but must be different colliders, not one reported twice.
    EXPECT_NE(found[0], found[1]);
    // Without a mask the box on Ground joins the two colliders of Piece.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.75f).size(), 3u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
}

}  // namespace
}  // namespace velmora_test
