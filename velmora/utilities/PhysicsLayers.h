#pragma once

namespace velmora {

// The physics layers the game names in code. Their numbers and which pairs collide come
// from the "Physics Settings" asset, which the engine applies when the app starts.
struct PhysicsLayers {
    static constexpr const char* Ground = "Ground";
    static constexpr const char* Obstacle = "Obstacle";
    static constexpr const char* IgnoreUnit = "Ignore Unit";
    static constexpr const char* Unit = "Unit";
    static constexpr const char* UnitBall = "UnitBall";

    // Throws DataError naming the settings file and "layers" when one of the layers above
    // has no number: racers would fall through roofs unseen by their sensors.
    static void RequireNamed();
};

}  // namespace velmora
