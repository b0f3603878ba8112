#pragma once

namespace engine {
class Node;
}

namespace velmora {

// What shows why racers fall: the level's FallFeedbackManager with its pools of roof-edge
// markers and hit labels, and the player's cause banner on a canvas of its own above the
// knock-out flash. Only built when the run presents anything.
class FallFeedbackPrefab {
  public:
    static constexpr const char* kName = "Fall Feedback";
    static constexpr int kMarkers = 6;
    static constexpr int kLabels = 6;

    static void Build(engine::Node& root);
};

}  // namespace velmora
