#pragma once

#include <glm/vec2.hpp>

namespace engine {

// A UI element that reacts to touches. The UI system sends these to the nearest
// handler at or above the graphic a touch hits. Positions are screen pixels.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(glm::vec2 /*pixels*/) {}
    virtual void OnDrag(glm::vec2 /*pixels*/) {}
    virtual void OnPointerUp(glm::vec2 /*pixels*/, bool /*inside*/) {}
    virtual void OnPointerClick() {}
};

}  // namespace engine
