#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

// Screen-space sums for things drawn in the world that must sit right on screen
// (floating labels, fades of what covers the view).

// Pixels one world unit spans at `depth` in front of a perspective camera, on a screen
// screenHeight pixels tall.
float PixelsPerUnit(const Camera& camera, float depth, float screenHeight);
// The world point that shows `offset` pixels away from where `natural` shows, moving in
// the camera's view plane through it; natural itself when the view is edge-on.
glm::vec3 WorldForScreenOffset(const Camera& camera, const glm::vec3& natural, glm::vec2 offset);
// One frame of an exponential approach of current towards target at `rate` per second,
// landing on target once within 0.005: fades and slides that settle instead of
// creeping for ever.
float Approach(float current, float target, float rate, float dt);

}  // namespace engine
