#pragma once

// Engine-internal: the Bullet side of the physics classes. Nothing outside
// engine/physics includes this header.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PrimitiveRay;

// User pointer of every collision object we add.
struct ObjectTag {
    Collider* collider = nullptr;   // the collider of a static or trigger object
    Rigidbody* body = nullptr;      // the body of a rigid body object
    Rigidbody* attached = nullptr;  // the body the object moves with (null: static)
};

struct Collider::Backend {
    PhysicsSystem::Impl* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static or trigger colliders
    ObjectTag tag;
    glm::vec3 shapeScale{1.0f};
    std::uint64_t revision = 0;
    std::uint64_t poseRevision = 0;                  // own object: its pose was set from this
    int childIndex = -1;                             // in the body's compound
    int layer = 0;                                   // as the broadphase last saw it
    btTransform local = btTransform::getIdentity();  // relative to the body, for children
    TransformWatch watch;                            // own object: lowered when its pose was set
    std::uint64_t order = 0;                         // joined the world after those with less
};

struct Rigidbody::Backend {
    PhysicsSystem::Impl* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    glm::vec3 comOffset{0.0f};  // centre of mass from the node origin, world-rotated frame
    std::uint64_t revision = 0;
    int layer = 0;                  // as the broadphase last saw it
    std::vector<Collider*> solids;  // compound child order
    glm::vec3 stepVelocity{0.0f};   // going into the last step, before contacts resolved it
    btTransform stepStart = btTransform::getIdentity();  // where the body set off this step
    float sweepThreshold2 = 0.0f;   // squared move in a step above which the body is swept
    int stillSteps = 0;             // kinematic: steps its node has not moved
    std::size_t colliderCount = 0;  // colliders at the last full sync
    bool hasSolid = false;
    bool direct = false;  // the one solid's shape is the body's, without the compound
    // Kinematic and still since before the last step: the step leaves it alone until its
    // node moves or it is told something (Wake).
    bool parked = false;
    std::uint64_t order = 0;  // joined the world after those with less
    TransformWatch watch;     // lowered when `revision` was taken
};

struct PhysicsSystem::Impl {
    Impl();
    ~Impl();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<Collider*> colliders;  // in the world
    std::vector<Rigidbody*> bodies;    // in the world
    // The bodies a step looks at (all but the parked ones) in the order of `bodies`, and
    // the watches raised since the last step: a long course of still obstacles costs a
    // step nothing.
    std::vector<Rigidbody*> awake;
    bool awakeUnsorted = false;
    std::vector<Collider*> riding;  // own objects (triggers) on a body: awake in Bullet
    // What Bullet's step would look for among all its objects, from the lists above.
    void SaveKinematicState(float dt);
    void UpdateMovingBounds();
    std::vector<btCollisionObject*> moving;
    // Every object in the world is either here (static colliders and parked bodies) or in
    // `awake` / `riding`: a ray looks at the grid near it and at the few that move.
    RayGrid still;
    void CastRay(const btVector3& from, const btVector3& to, PrimitiveRay& ray);
    // A convex shape swept from `from` to `to`: what Bullet's convexSweepTest reports, with
    // the same bounds it tests against, from the grid and the moving objects instead of a
    // walk of the broadphase trees.
    void SweepShape(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                    btCollisionWorld::ConvexResultCallback& result);
    // The moving ones' bounds side by side, made again after each step or change.
    struct MovingBox {
        btVector3 lo, hi;
        const btCollisionObject* object;
    };
    std::vector<MovingBox> movingBoxes;
    bool movingStale = true;
    std::vector<TransformWatch*> raisedBodies, raisedColliders;
    std::vector<Collider*> colliderScratch;
    std::uint64_t nextOrder = 0;
    // A parked body takes part in the next step again.
    void Wake(Rigidbody* b);
    void KeepRoomForMoving();

    struct PairKey {
        std::uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };
    // Two colliders touching in one step; its contacts sit in that step's contact store.
    struct Pair {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger = false;
        std::uint32_t first = 0, count = 0;  // normals point towards a
    };
    enum class Phase { Enter, Stay, Exit };
    // One enter, stay or exit, read after the step.
    struct ContactEvent {
        Phase phase;
        bool previous;  // the pair is in the previous step's list
        std::size_t index;
    };
    struct Found {
        PairKey key;
        Collider* a;
        Collider* b;
        bool trigger;
        ContactPoint point;
    };
    // Sorted by key; the previous step's and this step's, swapped each step. The buffers
    // keep their capacity so a steady step allocates nothing here.
    std::vector<Pair> touching, current;
    std::vector<ContactPoint> touchingContacts, currentContacts;
    std::vector<Found> found;
    std::vector<ContactEvent> events;
    std::vector<Ref<Component>> receivers;
    Collision record;
    std::vector<Rigidbody*> bodyScratch;
    std::vector<Collider*> rehome;
    std::vector<Collider*> adopt;    // a joining body's colliders
    std::vector<Collider*> leaving;  // a leaving body's
    struct WriteItem {
        int depth;
        std::size_t order;  // place in `awake`
        Rigidbody* body;
    };
    std::vector<WriteItem> writeOrder;
    bool dispatching = false;  // callbacks are being handed out: `touching` is being read
    bool stepping = false;

    // After Bullet's step: this step's pairs and the enters, stays and exits against the
    // previous step's, into `current` and `events`.
    void CollectContacts();
    // After the write-back: every event to its receivers, then this step's pairs become
    // the previous ones.
    void DeliverContacts();
    void Deliver(Phase phase, const Pair& pair, const std::vector<ContactPoint>& store, bool sideA);
    // Still in this world: not destroyed, disabled or removed since the pair was found.
    bool Live(const Ref<Collider>& c) const;

    // Collider and body membership.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* b);
    // Its colliders join the next body up (or stand still) unless the body is being freed.
    void RemoveBody(Rigidbody* b, bool reattach = true);
    // Rebuilds a body's compound from its solid colliders and re-adds it to the world.
    void RebuildBody(Rigidbody* b);
    static glm::vec3 SolidsCentreOffset(const Rigidbody& b, const std::vector<Collider*>& solids);
    // Only the sizes of a body's solids changed (a scale tween): their shapes are resized
    // where they are, without leaving the world. False when the shapes cannot be kept.
    bool ResizeBody(Rigidbody* b);
    // Mass, inertia and sweep threshold from the body's current shapes.
    void UpdateMass(Rigidbody* b);

    Rigidbody* FindBody(const Collider* c) const;
    btTransform BodyPoseFromNode(const Rigidbody* b) const;
    bool ShapeOutOfDate(const Collider* c) const;
    void ApplyBodySettings(Rigidbody* b);

    // The collider behind one side of a contact or a ray hit (child index for bodies).
    static Collider* Resolve(const btCollisionObject* o, int index);
    static glm::vec3 StepVelocity(const Collider* c);

    void SyncBeforeStep(float dt);
    // Bodies that moved far in one step are swept here, once each solid: dynamic ones are
    // stopped where they would first meet a solid head on, and every trigger met before
    // that touches them in this step (they could jump over a thin one). Bullet's own sweep
    // is off: it handles single convex shapes only and would treat bodies unevenly.
    void SweepFastBodies();
    struct SweepHit {
        const btCollisionObject* object;
        float fraction;
    };
    std::vector<SweepHit> sweepHits;
    std::vector<Found> sweptTriggers;
    std::vector<float> sweptFractions;  // along the move, one per swept trigger
    void WriteBack();
    // Rebuilds the broadphase trees once many static objects have been added.
    void RebalanceStatics();
    int staticsAdded = 0;
    int stepsSinceStatics = 0;
};

// The Bullet world with the step's own walks over the moving objects (PhysicsBulletWorld.cpp).
std::unique_ptr<btDiscreteDynamicsWorld> MakeStepWorld(PhysicsSystem::Impl& owner,
                                                       btDispatcher* dispatcher,
                                                       btBroadphaseInterface* pairs,
                                                       btConstraintSolver* solver,
                                                       btCollisionConfiguration* config);
// The broadphase's pair filter (PhysicsLayerFilter.cpp) and the layer an object is on.
std::unique_ptr<btOverlapFilterCallback> MakeLayerFilter();
int LayerOf(const btCollisionObject* o);
// Gravity, layers and the collision matrix from the settings asset (PhysicsSettings.cpp).
void LoadPhysicsSettings(btDiscreteDynamicsWorld& world);

// Shapes (PhysicsShapes.cpp). The node's scale, no axis thinner than a shape can be.
glm::vec3 AbsScale(const Node& n);
bool NearlyEqual(const glm::vec3& a, const glm::vec3& b, float eps);
bool SamePose(const btTransform& a, const btTransform& b);
// A collider's volume at that scale: its share of its body's centre of mass.
float ShapeVolume(const Collider& c, const glm::vec3& scale);
// A collider's world pose (its centre included) and its shape at the node's scale.
btTransform ColliderWorldPose(const Collider& c);
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale);
// Rebuilds `shape` in place for a new scale when MakeShape would give the same kind of
// shape (same numbers, no allocation); false when it would not.
bool RemakeShape(btCollisionShape& shape, const Collider& c, const glm::vec3& scale);

// Conversions.
inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine
