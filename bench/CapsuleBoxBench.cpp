// The narrowphase cost of one racer-sized capsule against one course box, per pair and
// step, as a world runs it: a persistent algorithm and manifold per pair, processCollision
// each step. Arg 0 is Bullet's own convex-convex path (GJK, EPA when the cores meet), arg 1
// the closed form. CapsuleCapsule shows Bullet's existing closed form for two racers.
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/CapsuleBoxCollision.h"

namespace {

struct PairBench {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDispatcherInfo info;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    struct Pair {
        btCollisionObject* a;
        btCollisionObject* b;
        btCollisionAlgorithm* algo;
    };
    std::vector<Pair> pairs;

    btCollisionObject* Object(btCollisionShape* shape, const btTransform& at) {
        shapes.emplace_back(shape);
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shape);
        objects.back()->setWorldTransform(at);
        return objects.back().get();
    }

    // Upright racers (radius 0.4, 1.8 tall) standing on, leaning on or sunk a little into
    // boxes of course sizes, or beside them within the breaking distance.
    PairBench(bool closedForm, bool capsuleB, int count) {
        if (closedForm)
            engine::RegisterPrimitiveCollisions(dispatcher);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int i = 0; i < count; ++i) {
            btTransform racer(btQuaternion(btVector3(0, 1, 0), u(rng) * SIMD_PI),
                              btVector3(u(rng) * 4, 0.9f + 0.03f * u(rng), 10.0f * i));
            btCollisionObject* a = Object(new btCapsuleShape(0.4f, 1.0f), racer);
            btCollisionObject* b;
            if (capsuleB) {
                btTransform other(
                    btQuaternion::getIdentity(),
                    racer.getOrigin() + btVector3(0.79f + 0.02f * u(rng), 0, 0.1f * u(rng)));
                b = Object(new btCapsuleShape(0.4f, 1.0f), other);
            } else {
                const btVector3 half(6 + u(rng), 0.5f, 5 + u(rng));
                auto* box = new btBoxShape(half);
                box->setMargin(0.04f);
                btTransform ground(btQuaternion(btVector3(0, 1, 0), 0.05f * u(rng)),
                                   btVector3(racer.getOrigin().x() * 0.5f, -0.5f, 10.0f * i));
                b = Object(box, ground);
            }
            btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(),
                                        -1, -1);
            btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(),
                                        -1, -1);
            pairs.push_back(
                {a, b, dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS)});
        }
    }
    ~PairBench() {
        for (Pair& p : pairs) {
            p.algo->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(p.algo);
        }
    }
    int Step() {
        int contacts = 0;
        for (Pair& p : pairs) {
            btCollisionObjectWrapper wa(nullptr, p.a->getCollisionShape(), p.a,
                                        p.a->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper wb(nullptr, p.b->getCollisionShape(), p.b,
                                        p.b->getWorldTransform(), -1, -1);
            btManifoldResult result(&wa, &wb);
            p.algo->processCollision(&wa, &wb, info, &result);
            contacts += result.getPersistentManifold()->getNumContacts();
        }
        return contacts;
    }
};

// An inverted rate: seconds per unit, the units counted in billionths.
void NsPerPair(benchmark::State& state, std::size_t pairs) {
    state.counters["ns_per_pair"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(pairs) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CapsuleBox(benchmark::State& state) {
    PairBench bench(state.range(0) != 0, false, 64);
    int contacts = 0;
    for (auto _ : state)
        contacts += bench.Step();
    benchmark::DoNotOptimize(contacts);
    NsPerPair(state, bench.pairs.size());
}
BENCHMARK(CapsuleBox)->Arg(0)->Arg(1);

void CapsuleCapsule(benchmark::State& state) {
    PairBench bench(false, true, 64);
    int contacts = 0;
    for (auto _ : state)
        contacts += bench.Step();
    benchmark::DoNotOptimize(contacts);
    NsPerPair(state, bench.pairs.size());
}
BENCHMARK(CapsuleCapsule);

}  // namespace
