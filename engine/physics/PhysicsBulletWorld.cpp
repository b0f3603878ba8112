// The Bullet world as the step uses it: Bullet's own walks over every object it holds are
// replaced by walks over the few that can move, which the system already keeps. Only the
// overridden parts live here; the rest of the world is Bullet's.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Bullet finds a step's islands by walking every object the world holds, twice, to mark
// the few dynamic ones: the cost grows with the length of the course. Here each step walks
// the bodies Bullet itself integrates (its non-static ones), in the world's order, doing
// what Bullet's walk does to them. The rest keep the marks that walk gives them, set when
// the world's objects change: nothing else writes a still collider's, and a kinematic
// body's solver slot is handed back (-1) after every solve, which the solver reads as the
// walk's -2.
class MovingIslands final : public btSimulationIslandManager {
  public:
    explicit MovingIslands(btDiscreteDynamicsWorld& world) : world_(world) {}
    void WorldChanged() { stale_ = true; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        if (stale_)
            Refresh();
        int index = 0;
        for (btCollisionObject* o : movers_) {
            if (!o->isStaticOrKinematicObject())
                o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : movers_) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

  private:
    void Refresh() {
        const btCollisionObjectArray& all = world_.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            all[i]->setIslandTag(-1);
            all[i]->setCompanionId(-2);
            all[i]->setHitFraction(1.0f);
        }
        const btAlignedObjectArray<btRigidBody*>& bodies = world_.getNonStaticRigidBodies();
        // Room for every object the world holds: any body among them may turn dynamic
        // mid-race (a broken obstacle's pieces) without the list growing then.
        movers_.clear();
        if (movers_.capacity() < static_cast<std::size_t>(all.size()))
            movers_.reserve(static_cast<std::size_t>(all.size()) + 64);
        for (int i = 0; i < bodies.size(); ++i)
            movers_.push_back(bodies[i]);
        std::sort(movers_.begin(), movers_.end(),
                  [](const btCollisionObject* x, const btCollisionObject* y) {
                      return x->getWorldArrayIndex() < y->getWorldArrayIndex();
                  });
        stale_ = false;
    }

    btDiscreteDynamicsWorld& world_;
    std::vector<btCollisionObject*> movers_;
    bool stale_ = true;
};

// Bullet's world walks every object it holds twice a step to find the few that move
// (to save kinematic motion and to update bounds). A course holds hundreds that never
// move; the system knows the ones that can, so only those are walked, in the world's order.
class StepWorld final : public btDiscreteDynamicsWorld {
  public:
    StepWorld(PhysicsSystem::Impl& owner, btDispatcher* dispatcher, btBroadphaseInterface* pairs,
              btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, pairs, solver, config),
          owner_(owner),
          islands_(*this) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    void saveKinematicState(btScalar timeStep) override { owner_.SaveKinematicState(timeStep); }
    void updateAabbs() override { owner_.UpdateMovingBounds(); }

    // Every way in or out of the world: the islands' walk follows the world's objects.
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void addRigidBody(btRigidBody* body) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::addRigidBody(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    }
    void removeRigidBody(btRigidBody* body) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

  private:
    PhysicsSystem::Impl& owner_;
    MovingIslands islands_;
};

}  // namespace

std::unique_ptr<btDiscreteDynamicsWorld> MakeStepWorld(PhysicsSystem::Impl& owner,
                                                       btDispatcher* dispatcher,
                                                       btBroadphaseInterface* pairs,
                                                       btConstraintSolver* solver,
                                                       btCollisionConfiguration* config) {
    return std::make_unique<StepWorld>(owner, dispatcher, pairs, solver, config);
}

}  // namespace engine
