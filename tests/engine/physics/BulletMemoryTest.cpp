// Bullet's memory pool: blocks come back to be reused, keep Bullet's alignment, and a world
// made and dropped again takes no new blocks the second time.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletMemory.h"

namespace engine {
namespace {

namespace bm = bullet_memory;

// Builds a small world, lets eight balls land so that contacts are allocated too, then tears it
// all down. The world keeps pointers to the dispatcher, broadphase, solver and configuration, so
// those are declared first and outlive it.
void MakeAndDropWorld() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    btBoxShape ground(btVector3(10, 1, 10));
    btSphereShape ball(0.5f);
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground));
    world.addRigidBody(&floor);
    std::vector<std::unique_ptr<btRigidBody>> balls;
    for (int i = 0; i < 8; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball,
                                                      btVector3(0.1f, 0.1f, 0.1f));
        info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i), 2.0f, 0));
        // btRigidBody has its own operator new that goes through Bullet's allocator, so
        // make_unique draws on it as well.
        balls.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(balls.back().get());
    }
    // Zero substeps makes Bullet take a single step of exactly the given length.
    for (int step = 0; step < 60; ++step)
        world.stepSimulation(1.0f / 50.0f, 0);
    // Bodies must leave the world while they still exist; balls is declared after the world and so
    // is destroyed before it.
    for (auto& b : balls)
        world.removeRigidBody(b.get());
    world.removeRigidBody(&floor);
}

TEST(BulletMemory, BlocksAreReusedAndAligned) {
    if (!bm::Pooled())
        GTEST_SKIP() << "sanitizer builds leave Bullet on the heap";
    for (std::size_t size : {8u, 100u, 3000u, 200000u, 1000000u}) {
        void* a = btAlignedAlloc(size, 16);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u) << size;
        static_cast<unsigned char*>(a)[size - 1] = 1;  // the whole size is usable
        btAlignedFree(a);
        // Read between the free and the second request, so the difference counts that request
        // alone.
        const std::size_t reused = bm::BlocksReused();
        void* b = btAlignedAlloc(size, 16);
        if (size <= 200000)
            EXPECT_EQ(bm::BlocksReused(), reused + 1) << size << " bytes come from the list";
        else
            EXPECT_EQ(bm::BlocksReused(), reused) << size << " bytes bypass the lists";
        btAlignedFree(b);
    }
}

TEST(BulletMemory, AWorldMadeAgainTakesNoNewBlocks) {
    if (!bm::Pooled())
        GTEST_SKIP() << "sanitizer builds leave Bullet on the heap";
    MakeAndDropWorld();
    // Taken after the first world is gone, when its blocks are back on the lists. The second run
    // makes the same requests, so the lists can serve them all.
    const std::size_t made = bm::BlocksMade();
    MakeAndDropWorld();
    EXPECT_EQ(bm::BlocksMade(), made);
}

}  // namespace
}  // namespace engine
