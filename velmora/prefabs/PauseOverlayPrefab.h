#pragma once

namespace engine {
class Node;
}

namespace velmora {

class PauseMenuController;

// The desktop's pause panel and the quit question of the menu, over everything but the
// fades; both hidden until Esc.
class PauseOverlayPrefab {
  public:
    static constexpr const char* kName = "Pause Overlay";
    static constexpr int kSortOrder = 1500;

    static PauseMenuController* Build(engine::Node& root);
};

}  // namespace velmora
