#pragma once

#include <memory>

#include "engine/app/AppSystem.h"

namespace engine {

class Collider;
class Rigidbody;

// The app's physics world. Each fixed step: node → body sync (teleports and kinematic
// bodies), one simulation step, the touching pairs compared with the previous step's,
// body → node pose write-back, and then the contact and trigger callbacks: they see the
// step's poses and run outside it.
class PhysicsSystem : public AppSystem {
  public:
    // Reads gravity, layers and the collision matrix from the "Physics Settings" asset
    // when it exists; built-in defaults otherwise.
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem* Current();

    void FixedStep(float dt) override;
    void Step(float dt);

    bool AutoSimulation() const { return autoSimulation_; }
    void SetAutoSimulation(bool on) { autoSimulation_ = on; }

    struct Impl;
    Impl& World() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
    bool autoSimulation_ = true;
    PhysicsSystem* previous_ = nullptr;
};

}  // namespace engine
