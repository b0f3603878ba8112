// Contacts and triggers, gathered after Bullet's step and delivered once the step is over.
//
// CollectContacts reads the step's manifolds (and the triggers the fast-body sweeps met),
// keeps one pair per two colliders touching, and compares them with the previous step's
// pairs: a pair only in this step's list is an enter, one in both a stay, one only in the
// previous step's an exit. These events sit in arrays until DeliverContacts hands them out,
// after the bodies' poses have been written back to their nodes: a callback sees where
// things are now, and whatever it does (destroying a collider, its node or a component,
// disabling one, moving a body) happens between steps, never inside one.
//
// The order is fixed, so that a game plays the same for the same input:
// * pairs by the creation order of their colliders (the one made first, then the other),
//   each pair giving at most one event (enter, stay or exit);
// * within a pair, the collider made first takes its callback before the other;
// * for each collider, the components on its node in their order, then those on its body's
//   node when that is another node.
// Each side is looked up again before it is called: a collider gone from the world (or a
// receiver destroyed or disabled) by an earlier callback is passed over, and its later
// events are skipped.
#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Solid contacts count from this separation down; triggers need a real overlap.
constexpr float kSolidTouch = 0.005f;

bool Dynamic(const Collider* c) {
    return c->AttachedRigidbody() && !c->AttachedRigidbody()->IsKinematic();
}

}  // namespace

Collider* PhysicsSystem::Impl::Resolve(const btCollisionObject* o, int index) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag)
        return nullptr;
    if (tag->collider)
        return tag->collider;
    if (!tag->body)
        return nullptr;
    const auto& solids = tag->body->backend_->solids;
    if (index >= 0 && index < static_cast<int>(solids.size()))
        return solids[index];
    return solids.size() == 1 ? solids.front() : nullptr;
}

glm::vec3 PhysicsSystem::Impl::StepVelocity(const Collider* c) {
    const Rigidbody* b = c->AttachedRigidbody();
    return b ? b->backend_->stepVelocity : glm::vec3(0.0f);
}

void PhysicsSystem::Impl::CollectContacts() {
    found.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* a = Resolve(m->getBody0(), pt.m_index0);
            Collider* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b)
                continue;
            const bool trigger = a->IsTrigger() || b->IsTrigger();
            const float d = pt.getDistance();
            if (trigger ? d >= 0.0f : d > kSolidTouch)
                continue;
            if (!trigger && !Dynamic(a) && !Dynamic(b))
                continue;
            if (trigger && !a->AttachedRigidbody() && !b->AttachedRigidbody())
                continue;
            float sign = 1.0f;  // Bullet's normal points from body1 towards body0
            if (a->Serial() > b->Serial()) {
                std::swap(a, b);
                sign = -1.0f;
            }
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            found.push_back({PairKey{a->Serial(), b->Serial()}, a, b, trigger,
                             ContactPoint{ToGlm(mid), ToGlm(pt.m_normalWorldOnB) * sign, d}});
        }
    }
    found.insert(found.end(), sweptTriggers.begin(), sweptTriggers.end());
    // Plain sort: a stable one would allocate, and the order is the same for the same input.
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
    current.clear();
    currentContacts.clear();
    for (const Found& f : found) {
        if (current.empty() || current.back().key != f.key) {
            Pair p;
            p.key = f.key;
            p.a = f.a;
            p.b = f.b;
            p.trigger = f.trigger;
            p.first = static_cast<std::uint32_t>(currentContacts.size());
            current.push_back(std::move(p));
        }
        if (!f.trigger) {
            currentContacts.push_back(f.point);
            ++current.back().count;
        }
    }

    // The previous step's pairs against this step's, both sorted by key.
    events.clear();
    std::size_t p = 0, n = 0;
    while (p < touching.size() || n < current.size()) {
        if (n == current.size() || (p < touching.size() && touching[p].key < current[n].key)) {
            events.push_back({Phase::Exit, true, p++});
        } else if (p == touching.size() || current[n].key < touching[p].key) {
            events.push_back({Phase::Enter, false, n++});
        } else {
            events.push_back({Phase::Stay, false, n++});
            ++p;
        }
    }
}

bool PhysicsSystem::Impl::Live(const Ref<Collider>& c) const {
    const Collider* x = c.Get();
    return x && x->inWorld_ && x->backend_->owner == this;
}

void PhysicsSystem::Impl::Deliver(Phase phase, const Pair& pair,
                                  const std::vector<ContactPoint>& store, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? pair.a : pair.b;
    const Ref<Collider>& otherRef = sideA ? pair.b : pair.a;
    Collider& self = *selfRef;
    // The components on the collider's node, then on its body's node when that is another.
    // Those known to leave this callback at its default are passed over: it would do nothing.
    const std::uint8_t callback =
        static_cast<std::uint8_t>((phase == Phase::Enter  ? Component::kTriggerEnter
                                   : phase == Phase::Stay ? Component::kTriggerStay
                                                          : Component::kTriggerExit)
                                  << (pair.trigger ? 0 : 3));
    std::vector<Ref<Component>> list;
    list.swap(receivers);
    list.clear();
    auto add = [&list, callback](Node& n) {
        for (std::size_t i = 0; i < n.ComponentCount(); ++i)
            if (Component* c = n.ComponentAt(i); !c->Ignores(callback))
                list.emplace_back(c);
    };
    add(self.GetNode());
    if (Rigidbody* b = self.AttachedRigidbody(); b && b->NodePtr() != self.NodePtr())
        add(b->GetNode());
    if (list.empty()) {
        receivers.swap(list);
        return;
    }

    if (!pair.trigger) {
        record.relativeVelocity = StepVelocity(otherRef.Get()) - StepVelocity(&self);
        record.contacts.assign(store.begin() + pair.first, store.begin() + pair.first + pair.count);
        if (!sideA)
            for (ContactPoint& p : record.contacts)
                p.normal = -p.normal;
    }
    // A callback may destroy or disable either collider or any receiver: both sides and
    // each receiver are looked up again before every call.
    const Collision& rec = record;
    for (const Ref<Component>& r : list) {
        Component* comp = r.Get();
        if (!comp || !Live(selfRef) || !Live(otherRef) || !comp->IsActiveAndEnabled())
            continue;
        Collider& other = *otherRef;
        if (pair.trigger) {
            if (phase == Phase::Enter)
                comp->OnTriggerEnter(other);
            if (phase == Phase::Stay)
                comp->OnTriggerStay(other);
            if (phase == Phase::Exit)
                comp->OnTriggerExit(other);
        } else {
            // An earlier receiver may have taken the other's body away (or given it one).
            record.collider = &other;
            record.rigidbody = other.AttachedRigidbody();
            record.thisCollider = &self;
            if (phase == Phase::Enter)
                comp->OnCollisionEnter(rec);
            if (phase == Phase::Stay)
                comp->OnCollisionStay(rec);
            if (phase == Phase::Exit)
                comp->OnCollisionExit(rec);
        }
    }
    list.clear();
    receivers.swap(list);
}

void PhysicsSystem::Impl::DeliverContacts() {
    dispatching = true;
    for (const ContactEvent& e : events) {
        const Pair& pr = e.previous ? touching[e.index] : current[e.index];
        const std::vector<ContactPoint>& store = e.previous ? touchingContacts : currentContacts;
        if (!Live(pr.a) || !Live(pr.b))
            continue;
        Deliver(e.phase, pr, store, true);
        if (!Live(pr.a) || !Live(pr.b))
            continue;
        Deliver(e.phase, pr, store, false);
    }
    dispatching = false;
    events.clear();
    std::swap(touching, current);
    std::swap(touchingContacts, currentContacts);
    // Pairs whose collider left the world during the callbacks start afresh if it returns.
    std::erase_if(touching, [this](const Pair& pr) { return !Live(pr.a) || !Live(pr.b); });
}

}  // namespace engine
