#pragma once

namespace engine {
class Node;
}

namespace velmora {

// The racer templates: "PlayerRacer" and "EnemyRacer". A racer's root node carries the
// rigid body, its "Unit" collider and every companion; children hold the ray points, the
// legs, the heading node, the model, the ball, the floating label and the boost effect.
// A scene that spawns racers wants a UnitsNamesManager created before them (bot names)
// and a race HUD (standings); the player's name reaches its racer through the menu's
// PlayerNameUpdateManager.
class RacerPrefabs {
  public:
    static constexpr const char* kPlayer = "PlayerRacer";
    static constexpr const char* kEnemy = "EnemyRacer";

    // Adds both templates to engine::Prefabs (again after a Prefabs::Clear).
    static void Register();

    static void BuildPlayer(engine::Node& root);
    static void BuildEnemy(engine::Node& root);

    // Tuning shared by the templates.
    static constexpr float kPlayerMoveForce = 9.0f;
    static constexpr float kEnemyMoveForce = 9.0f;
    static constexpr float kJumpForce = 6.5f;
    static constexpr float kMaxRotationAngle = 30.0f;
    static constexpr float kEnemyRotationForce = 40.0f;
    static constexpr float kNoiseScale = 0.05f;
    static constexpr float kNoiseAmplitude = 2.0f;
};

}  // namespace velmora
