#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "velmora/feedback/RoofFootprint.h"

namespace engine {
class Node;
}

namespace velmora {

class HitLabelPop;
class ObstacleHitFlash;
class RoofEdgeMarker;

// The level's side of showing why racers fall: it reads the roofs off the course once
// the level is built, puts a hit flash on every obstacle and building, and keeps the small
// pools of edge markers and hit labels the racers' trackers show. Presentation only: it
// adds no collider and asks the physics nothing.
class FallFeedbackManager : public engine::Component {
  public:
    // Configured: the pools, made with the level.
    std::vector<RoofEdgeMarker*> markers;
    std::vector<HitLabelPop*> labels;

    // The newest live manager, or null.
    static FallFeedbackManager* Current();

    // Finds roofs and obstacles under the scene; later calls do nothing.
    void FindCourse();
    int RoofCount() const { return static_cast<int>(roofs.size()); }
    const RoofFootprint& Roof(int index) const { return roofs[static_cast<std::size_t>(index)]; }
    // The roof holding a point, trying the hinted one first; -1 for none.
    int RoofAt(const glm::vec3& p, int hint = -1) const;

    // Shows a marker on an edge; the oldest one is taken again when all are showing.
    RoofEdgeMarker* ShowEdge(const RoofExit& exit);
    HitLabelPop* PopLabel(const char* text, const glm::vec3& at);

    // Whether a point is in the main camera's view (true when there is no camera).
    static bool OnScreen(const glm::vec3& p);

    void Awake() override;
    void Start() override { FindCourse(); }
    void OnDestroy() override;

  private:
    void AddRoofOf(engine::Node& platform);
    template <class T>
    T* Oldest(const std::vector<T*>& pool) const;

    std::vector<RoofFootprint> roofs;
    bool found = false;
};

}  // namespace velmora
