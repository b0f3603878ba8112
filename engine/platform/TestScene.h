#pragma once

namespace engine {

// A small lit scene with UI on top, shown by the window until the game has a level to
// show, and drawn by the render benchmark: rooftops, racers with labels, a hoop, a
// trampoline, glass, confetti, and a HUD. Built into the active scene.
void BuildTestScene();

}  // namespace engine
