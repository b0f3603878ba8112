#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "velmora/feedback/RoofFootprint.h"

namespace engine {
class MeshRenderer;
class Node;
}  // namespace engine

namespace velmora {

// What a roof-edge marker is built with: its bar and its ring.
struct RoofEdgeMarkerRefs {
    engine::Required<engine::MeshRenderer*> strip;  // a unit-long bar along the node's x
    engine::Required<engine::MeshRenderer*> ring;
};

// One glowing strip with a ring, laid on a roof's edge where a racer went off it; it
// flashes and fades away. Made at load and reused, hidden while idle.
class RoofEdgeMarker : public engine::Component, public RoofEdgeMarkerRefs {
  public:
    using Refs = RoofEdgeMarkerRefs;
    explicit RoofEdgeMarker(Refs refs) : Refs(std::move(refs)) {}

    static constexpr float kSeconds = 1.5f;
    static constexpr float kLength = 2.6f;
    static constexpr float kInset = 0.25f;  // on the roof, not hanging over the gap

    // Alpha this far into a showing: quick flashes that fade out; 0 after kSeconds.
    static float AlphaAt(float seconds);

    void Show(const RoofExit& exit);
    bool IsShowing() const { return age >= 0.0f; }
    float Age() const { return age; }
    const RoofExit& Exit() const { return exit_; }

    void Awake() override;
    void Update() override;

  private:
    void SetAlpha(float a);

    RoofExit exit_;
    float age = -1.0f;
};

}  // namespace velmora
