#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"

namespace engine::testing {

// A hidden window with a GL 3.3 context, on SDL's offscreen driver when there is no
// display. Tests skip (with the reason) where no context can be made.
// The game fills the window unless `gameAspect` gives it another shape.
inline std::unique_ptr<Window> OpenGlOrSkipReason(int width, int height, std::string& reason,
                                                  glm::ivec2 gameAspect = {0, 0}) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.resizable = false;
    o.gameAspect = gameAspect.x > 0 ? gameAspect : glm::ivec2(width, height);
    try {
        return Window::Open(o);
    } catch (const PlatformError& e) {
        reason = e.what();
        return nullptr;
    }
}

}  // namespace engine::testing
