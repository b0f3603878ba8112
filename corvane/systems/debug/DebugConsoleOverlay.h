#pragma once

#include "corvane/systems/debug/DebugOverlay.h"

namespace corvane {

// The debug console's window (F1): its actions as buttons, its variables as number
// fields (a value counts once Enter is pressed) and the recent log lines.
class DebugConsoleOverlay : public DebugOverlay {
  public:
    DebugConsoleOverlay() : DebugOverlay(engine::KeyCode::F1) {}

    void Draw() override;
};

}  // namespace corvane
