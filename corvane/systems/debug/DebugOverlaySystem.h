#pragma once

#include "engine/app/AppSystem.h"
#include "engine/core/Connection.h"
#include "engine/debug/DebugGui.h"

namespace corvane {

// Draws the visible debug overlays with the engine's debug GUI on top of the game's frame.
// The GUI starts the first time an overlay is shown in a window with a GL context, and
// ends when the app quits (while that context still exists).
class DebugOverlaySystem : public engine::AppSystem {
  public:
    DebugOverlaySystem();
    ~DebugOverlaySystem() override;

    void Render() override;
    bool Started() const { return gui_.Started(); }

  private:
    engine::DebugGui gui_;
    engine::Connection quit_;  // ends before the GUI goes
};

}  // namespace corvane
