// Which pairs of objects the broadphase keeps at all: the layer matrix, bodies against
// their own parts, and pairs where neither side would push or report anything. Dropping a
// pair here is what keeps a course of still obstacles from costing the narrow phase.
#include "engine/core/Node.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

int LayerOf(const btCollisionObject* o) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag)
        return 0;
    if (tag->body)
        return tag->body->GetNode().Layer();
    return tag->collider ? tag->collider->GetNode().Layer() : 0;
}

namespace {

// A side whose contacts count: a dynamic body with solids, or a trigger volume. Two solids
// of which neither is dynamic push nothing and report nothing.
bool Responds(const ObjectTag& t) {
    if (t.body) {
        if (t.body->IsKinematic())
            return false;
        for (const Collider* c : t.body->Colliders())
            if (!c->IsTrigger())
                return true;
        return false;
    }
    return t.collider && t.collider->IsTrigger();
}

// Pairs the broadphase keeps: the layer matrix allows them, at least one side moves
// with a body, they are not parts of the same body, and one side responds.
class LayerFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        if (!t0 || !t1)
            return true;  // queries' own objects
        if (!t0->attached && !t1->attached)
            return false;
        if (t0->attached && t0->attached == t1->attached)
            return false;
        if (!Responds(*t0) && !Responds(*t1))
            return false;
        return Layers::Collides(LayerOf(o0), LayerOf(o1));
    }
};

}  // namespace

std::unique_ptr<btOverlapFilterCallback> MakeLayerFilter() {
    return std::make_unique<LayerFilter>();
}

}  // namespace engine
