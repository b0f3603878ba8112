#pragma once

namespace engine {

// How Rigidbody::AddForce / AddTorque read their vector.
enum class ForceMode {
    Force,           // continuous, mass-scaled, over the next step
    Acceleration,    // continuous, mass-independent
    Impulse,         // instant change of momentum
    VelocityChange,  // instant change of velocity, mass-independent
};

}  // namespace engine
