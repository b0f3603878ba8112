#include "engine/app/DefaultSystems.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/app/App.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void AddDefaultSystems(App& app) {
    // One line per engine service, in frame order.
    app.AddSystem(std::make_unique<InputSystem>());
    app.AddSystem(std::make_unique<UiSystem>());
    app.AddSystem(std::make_unique<PhysicsSystem>());
    app.AddSystem(std::make_unique<TweenSystem>());
    app.AddSystem(std::make_unique<AnimatorSystem>());
    if (const auto& wav = app.Config().recordAudio; !wav.empty())
        app.AddSystem(std::make_unique<AudioSystem>(
            true, [wav](std::string& error) { return OpenMixRecorder(wav, error); }));
    else
        app.AddSystem(std::make_unique<AudioSystem>(!app.Config().headless));
    // Draws nothing until a window gives it a GL backend; headless runs never get one.
    app.AddSystem(std::make_unique<RenderSystem>());
}

}  // namespace engine
