/*
 * Frees an obstacle's pieces, fades them out by scale and pushes the ones near the racer. Two sets
 * are involved: the collected bodies are released and shrunk, while the push goes to whatever
 * bodies a sphere query finds around the racer. The query writes into one list shared by all
 * obstacles.
 */
#include "velmora/course/obstacles/ObstaclePiecesBreaker.h"

#include "engine/core/KeptList.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

namespace velmora {

namespace {
// What a break's knock reaches, with room for a crowd of pieces; made when the obstacles
// collect their pieces at load, so a break mid-race allocates nothing.
struct BreakReach;
std::vector<engine::Collider*>& Near() {
    return engine::KeptList<BreakReach, engine::Collider*>(256);
}
}  // namespace

std::vector<engine::Rigidbody*> ObstaclePiecesBreaker::CollectBodies(engine::Node* container) {
    // Called only so that the shared list is made now, at load, even for a null container.
    Near();
    if (!container)
        return {};
    return container->GetComponentsInChildren<engine::Rigidbody>();
}

void ObstaclePiecesBreaker::Break(const std::vector<engine::Rigidbody*>& pieces,
                                  const glm::vec3& racerPosition, const glm::vec3& forceDirection,
                                  float force) {
    for (engine::Rigidbody* body : pieces) {
        // Kinematic bodies ignore forces, so this has to precede the impulses below.
        body->SetIsKinematic(false);
        engine::Node* node = &body->GetNode();
        engine::Tween::DoScale(*node, glm::vec3(0.0f), 0.5f)
            .SetDelay(0.7f)
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([node] { node->SetActive(false); });
    }
    const glm::vec3 knock = forceDirection * force;
    const auto mask = engine::LayerMask::GetMask({"Ignore Unit"});
    std::vector<engine::Collider*>& near = Near();
    engine::Physics::OverlapSphere(racerPosition, kKnockRadius, mask, near);
    for (engine::Collider* c : near) {
        engine::Rigidbody* body = c->AttachedRigidbody();
        if (!body)
            continue;
        // Pieces beyond kKnockRadius get no push and simply drop. A racer at speed 10 hitting a
        // billboard gives an impulse of length 12 for a unit direction.
        body->AddForce(knock, engine::ForceMode::Impulse);
        body->AddTorque(knock, engine::ForceMode::Impulse);
    }
}

}  // namespace velmora
