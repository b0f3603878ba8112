#pragma once

namespace engine {

class App;

// Adds the engine services every app runs (input, physics, tweens, audio, rendering), in
// the order their frame hooks must run. Called by the App constructor.
void AddDefaultSystems(App& app);

}  // namespace engine
