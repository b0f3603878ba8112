#pragma once

#include "engine/app/AppSystem.h"

union SDL_Event;

namespace corvane {

// Draws the visible debug overlays with Dear ImGui on top of the game's frame. The GUI
// starts the first time an overlay is shown in a window with a GL context, and ends when
// the app quits (while that context still exists).
class DebugOverlaySystem : public engine::AppSystem {
  public:
    DebugOverlaySystem();
    ~DebugOverlaySystem() override;

    void Render() override;
    bool Started() const { return started_; }

  private:
    static int Watch(void* self, SDL_Event* event);
    void Start();
    void Shutdown();

    bool started_ = false;
    unsigned long mainThread_ = 0;
};

}  // namespace corvane
