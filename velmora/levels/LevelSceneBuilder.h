#pragma once

#include "velmora/levels/LevelData.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace velmora {

// Places a level's pieces in a scene: the course in order, the racers' spawner and
// respawner, the camera rig, the light and the city around it.
class LevelSceneBuilder {
  public:
    static void Build(engine::Scene& scene, const LevelData& level);

    // Names of the scene's top nodes, for tools and tests.
    static constexpr const char* kCourse = "Course";
    static constexpr const char* kUnits = "Units";
    static constexpr const char* kRace = "Race";
    static constexpr const char* kManagers = "Level Managers";
    static constexpr const char* kStaticBatches = "Static Batches";
};

}  // namespace velmora
