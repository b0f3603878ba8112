#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// What the player is doing this frame, sampled once at the start of the frame by the
// input system. Without an input system (bare tests) nothing is touched or pressed.
class Input {
  public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyUp(KeyCode key);    // released this frame

    // Text typed this frame (UTF-8), for focused text fields.
    static const std::string& InputString();

    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace engine
