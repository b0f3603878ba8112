#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace velmora {

// What the steering stick is built with. The stick is anchored at its canvas's
// bottom-left corner, so its anchored position is a point of the canvas; the knob is
// centred in it.
struct SteeringStickRefs {
    engine::Required<engine::RectTransform*> stick;
    engine::Required<engine::RectTransform*> knob;
};

// Shows where "straight" is while the player steers in a race: a ring where the finger
// went down and a knob at the joystick's value. The ring is a scaled-down picture of the
// joystick's whole range, so the knob reaches its edge exactly where the steering reaches
// full lock. With the keys (no finger on the screen) the ring sits at a fixed spot low on
// the screen and the knob leans by the keys' steering. It fades in when the steering
// starts and out when it ends, and shows only while the player's racer reads input in
// the Game state.
class SteeringStick : public engine::Component, public SteeringStickRefs {
  public:
    using Refs = SteeringStickRefs;
    explicit SteeringStick(Refs refs) : Refs(std::move(refs)) {}

    // Canvas units from the ring's centre to the knob's at full lock.
    float knobTravel = 70.0f;
    // Where the keys' stick sits, as shares of the canvas: under the racer, above the
    // banner.
    glm::vec2 keyboardSpot{0.5f, 0.165f};
    float fadeInSeconds = 0.12f;
    float fadeOutSeconds = 0.3f;

    // The knob's offset from the ring's centre for a joystick value.
    static glm::vec2 KnobOffset(glm::vec2 joystick, float travel);

    // 0 hidden … 1 fully shown.
    float Visibility() const { return visibility; }
    bool Steering() const { return steering; }

    void Awake() override;
    void LateUpdate() override;

  private:
    static bool PlayerReadsInput();
    void ApplyVisibility();

    // Every image of the stick with the alpha it was built with.
    std::vector<std::pair<engine::Image*, float>> images;
    float visibility = 0.0f;
    bool steering = false;
};

}  // namespace velmora
