#pragma once

#include <memory>

namespace engine {

class PhysicsSystem;

// The cost floor of a physics world, for benchmarks: a copy of the world as it stands in
// plain Bullet (the same static, trigger, kinematic and dynamic objects, shapes, masses
// and layer filter), stepped without any of our sync, sweeps or contact callbacks. Moving
// bodies keep the horizontal velocity they had when copied (racers keep running), are put
// back where they started when they fall far, and each step casts the given number of
// short rays from them, down and ahead, as sensors do.
class PhysicsFloor {
  public:
    explicit PhysicsFloor(PhysicsSystem& source);
    ~PhysicsFloor();
    PhysicsFloor(const PhysicsFloor&) = delete;
    PhysicsFloor& operator=(const PhysicsFloor&) = delete;

    void Step(float dt, int rays);
    int Objects() const;
    int Hits() const { return hits_; }
    // What the world holds now: objects Bullet keeps awake, broadphase pairs, contact
    // manifolds (what a step pays for).
    struct Load {
        int awake = 0;
        int pairs = 0;
        int manifolds = 0;
    };
    Load CurrentLoad() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int hits_ = 0;
};

}  // namespace engine
