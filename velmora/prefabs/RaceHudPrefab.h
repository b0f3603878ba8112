#pragma once

namespace engine {
class Node;
}

namespace velmora {

// The race HUD: a progress bar of the player's share of the course across the top and
// the player's place under it, driven by UIDistanceTraveledController.
class RaceHudPrefab {
  public:
    static constexpr const char* kName = "Race HUD";

    static void Register();
    static void Build(engine::Node& root);
};

}  // namespace velmora
