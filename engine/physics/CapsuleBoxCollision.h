#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btBoxShape;
class btCapsuleShape;
class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

// The closest features of a capsule and a box. The capsule is its core segment inflated by
// its radius; the box is its half extents without margin inflated by its margin, which is
// what Bullet's convex-convex path collides.
struct CapsuleBoxContact {
    btVector3 normalOnBox;  // unit, from the box towards the capsule
    btVector3 pointOnBox;   // on the box's rounded surface, world space
    btScalar distance = 0;  // negative when they overlap
};

// Closed form: the separated case minimises the segment's distance to the core box, the
// overlapping case takes the smallest separating translation over the box's face normals
// and the segment direction crossed with the box's axes.
CapsuleBoxContact CapsuleBoxClosest(const btCapsuleShape& capsule, const btTransform& capsuleWorld,
                                    const btBoxShape& box, const btTransform& boxWorld);

// Capsule against box in the narrowphase, in place of GJK/EPA. One contact point a call,
// added to the persistent manifold with the convex-convex path's conventions.
class CapsuleBoxCollision : public btActivatingCollisionAlgorithm {
  public:
    CapsuleBoxCollision(btPersistentManifold* manifold,
                        const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~CapsuleBoxCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

  private:
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    bool swapped_;  // body0 is the box
};

// Registers the closed-form pairs Bullet lacks (capsule-box, both orders) on a dispatcher.
// Bullet's own convex-convex path already has a closed form for capsule-capsule.
void RegisterPrimitiveCollisions(btCollisionDispatcher& dispatcher);

}  // namespace engine
