#pragma once

namespace velmora {

// A small lit scene with UI on top, shown by a window that has nothing else to show after
// its first frame, and drawn by the render benchmark: rooftops, racers with labels, a hoop, a
// trampoline, glass, confetti, and a HUD. Built into the active scene.
void BuildTestScene();

}  // namespace velmora
