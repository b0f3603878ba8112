#pragma once

namespace engine {
class Node;
}

namespace velmora {

// The race HUD: a progress bar of the player's share of the course across the top and
// the player's place under it, driven by UIDistanceTraveledController, and the steering
// stick shown while the player steers (SteeringStick).
class RaceHudPrefab {
  public:
    static constexpr const char* kName = "Race HUD";

    static void Register();
    static void Build(engine::Node& root);
};

}  // namespace velmora
