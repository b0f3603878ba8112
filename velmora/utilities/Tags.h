/*
 * Gives object tags one shared spelling as compile-time constants.
 */
#pragma once

namespace velmora {

// Object tags, compared as exact strings.
struct Tags {
    // Ground, Unit and UnitBall match names in PhysicsLayers, but are separate constants: editing
    // one leaves the other unchanged.
    static constexpr const char* Ground = "Ground";
    static constexpr const char* JumpObstacle = "JumpObstacle";
    static constexpr const char* DeathZone = "DeathZone";
    static constexpr const char* Trampoline = "Trampoline";
    static constexpr const char* Unit = "Unit";
    static constexpr const char* PlatformTrigger = "PlatformTrigger";
    static constexpr const char* UnitBall = "UnitBall";
};

}  // namespace velmora
