// One physics step of a course-sized world: 300 static boxes, 60 dynamic bodies (racers
// running on the ground, debris falling) and 24 ray casts per step, as four rays for each
// of six racers. The reported time is µs per step; allocs_per_step counts heap allocations.
// PhysicsStep/1 gives every body a component that takes its contacts and lays trigger gates
// across the course, so the step's contact events are gathered and delivered too.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// Takes every contact and trigger callback, as a racer's sensors do.
struct ContactCounter : Component {
    int events = 0;
    void OnCollisionEnter(const Collision&) override { ++events; }
    void OnCollisionStay(const Collision&) override { ++events; }
    void OnCollisionExit(const Collision&) override { ++events; }
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

void PhysicsStep(benchmark::State& state) {
    const bool handlers = state.range(0) != 0;
    App app;
    const int ground = Layers::NameToLayer("Ground");
    const int obstacle = Layers::NameToLayer("Obstacle");
    // 300 static boxes: platforms in a row down +z, with obstacles and walls on them.
    for (int i = 0; i < 300; ++i) {
        Node* n = CreateNode("Static");
        const int platform = i / 6;
        const int slot = i % 6;
        if (slot == 0) {
            n->SetPosition({0, -0.5f, platform * 12.0f});
            n->AddComponent<BoxCollider>(glm::vec3(12, 1, 10));
            n->SetLayer(ground);
        } else {
            n->SetPosition({-5.0f + 2.0f * slot, 0.5f, platform * 12.0f + 3.0f});
            n->AddComponent<BoxCollider>(glm::vec3(1.0f));
            n->SetLayer(slot % 2 ? obstacle : ground);
        }
    }
    // 60 dynamic bodies: 6 upright racers driven along the course, 54 pieces of debris.
    std::vector<Rigidbody*> racers;
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < 60; ++i) {
        Node* n = CreateNode("Body");
        Rigidbody* b;
        if (i < 6) {
            n->SetPosition({-4.0f + 1.6f * i, 1.0f, 0});
            n->AddComponent<CapsuleCollider>(0.4f, 1.8f);
            b = n->AddComponent<Rigidbody>();
            b->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                              RigidbodyConstraints::FreezeRotationZ);
            racers.push_back(b);
        } else {
            n->SetPosition({-5.0f + (i % 10), 2.0f + (i / 10), 6.0f + (i % 7) * 10.0f});
            if (i % 2)
                n->AddComponent<BoxCollider>(glm::vec3(0.5f));
            else
                n->AddComponent<SphereCollider>(0.3f);
            b = n->AddComponent<Rigidbody>();
        }
        if (handlers)
            counters.push_back(n->AddComponent<ContactCounter>());
    }
    // Trigger gates across the course, every second platform.
    for (int i = 0; handlers && i < 25; ++i) {
        Node* n = CreateNode("Gate");
        n->SetPosition({0, 1.0f, i * 24.0f + 6.0f});
        n->AddComponent<BoxCollider>(glm::vec3(12, 2, 0.5f))->SetIsTrigger(true);
    }
    PhysicsSystem* physics = app.GetSystem<PhysicsSystem>();
    const float dt = Time::FixedDeltaTime();
    const LayerMask groundMask = LayerMask::GetMask({"Ground"});
    const LayerMask obstacleMask = LayerMask::GetMask({"Obstacle"});
    for (int i = 0; i < 50; ++i)
        physics->Step(dt);  // debris settles

    int hits = 0;
    int eventsBefore = 0;
    for (const ContactCounter* c : counters)
        eventsBefore += c->events;
    const auto before = bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state) {
        for (Rigidbody* r : racers) {
            r->SetVelocity({0, 0, 8});
            const glm::vec3 p = r->Position();
            RaycastHit hit;
            hits +=
                Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1.7f, 0.3f}, 1.7f, groundMask, hit);
            hits += Physics::Raycast(p, {0, 0, 1}, 2.0f, obstacleMask, hit);
            hits += Physics::Raycast(p + glm::vec3(0, 0, 2), {0, -1, 0}, 3.0f, groundMask, hit);
            hits += Physics::Raycast(p, {0, 0, 1}, 2.0f, groundMask, hit);
        }
        physics->Step(dt);
        ++steps;
    }
    benchmark::DoNotOptimize(hits);
    const auto allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    int events = -eventsBefore;
    for (const ContactCounter* c : counters)
        events += c->events;
    state.counters["events_per_step"] = static_cast<double>(events) / static_cast<double>(steps);
}
BENCHMARK(PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
