/*
 * Flips an overlay's visibility on its key and keeps the shared list of enabled overlays.
 */
#include "corvane/systems/debug/DebugOverlay.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace corvane {

std::vector<DebugOverlay*> DebugOverlay::all_;

void DebugOverlay::Update() {
    if (engine::Input::GetKeyDown(toggleKey_))
        visible_ = !visible_;
}

void DebugOverlay::OnEnable() {
    // A second entry would get the overlay drawn twice a frame.
    if (std::find(all_.begin(), all_.end(), this) == all_.end())
        all_.push_back(this);
}

void DebugOverlay::OnDisable() {
    std::erase(all_, this);
}

}  // namespace corvane
