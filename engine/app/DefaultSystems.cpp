#include "engine/app/DefaultSystems.h"

#include "engine/app/App.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AddDefaultSystems(App& app) {
    // One line per engine service, in frame order.
    app.AddSystem(std::make_unique<AnimatorSystem>());
    app.AddSystem(std::make_unique<AudioSystem>(!app.Config().headless));
}

}  // namespace engine
