#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace velmora {

struct LevelData;
class RaceStarter;

// A built-in player: once the countdown ends it puts a finger on the screen and keeps
// it there, dragging sideways to hold the racer on its line — the middle of the roofs,
// and at the finish the trampoline with the best multiplier.
class AutoPlayer : public engine::Component {
  public:
    const LevelData* level = nullptr;
    RaceStarter* starter = nullptr;

    // Degrees of heading per unit off the line, and the most it turns.
    static constexpr float kGain = 5.0f;
    static constexpr float kMaxYaw = 15.0f;
    // The racer's heading per screen height of drag (joystick gain × steering angle).
    static constexpr float kYawPerScreenHeight = 90.0f;

    float TargetX(float z) const;
    bool Pressed() const { return pressed; }

    void Update() override;

  private:
    bool pressed = false;
    bool released = false;
    glm::vec2 pressPosition{0.0f};
};

}  // namespace velmora
