#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// A ray test over a Bullet world that meets boxes, spheres and capsules (alone or as the
// children of a compound) by their exact geometry instead of Bullet's iterative convex
// cast, which is most of what a ray costs. It walks the broadphase as Bullet's own test
// does, asks the callback's needsCollision the same way and reports hits the same way:
// a compound's child by its index in the local shape info, normals in world space. Any
// other shape goes to Bullet's test. A ray that starts inside a shape does not hit it.
void PrimitiveRayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& result);

// The same tests for one ray, fed the objects one at a time by a caller that finds the
// candidates itself. Of hits at the same distance the first one visited is kept.
class PrimitiveRay {
  public:
    PrimitiveRay(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {}
    // Asks needsCollision, then tests the object; false once nothing can come nearer.
    bool Visit(const btCollisionObject* object);

  private:
    void Test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& xf,
              int child);
    void Report(const btCollisionObject* object, const btTransform& xf, btScalar fraction,
                const btVector3& normal, int child);

    btVector3 from_, to_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace engine
