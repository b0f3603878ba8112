#include "engine/app/DefaultSystems.h"

#include "engine/app/App.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void AddDefaultSystems(App& app) {
    // One line per engine service, in frame order.
    app.AddSystem(std::make_unique<PhysicsSystem>());
    app.AddSystem(std::make_unique<TweenSystem>());
}

}  // namespace engine
