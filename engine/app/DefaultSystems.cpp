#include "engine/app/DefaultSystems.h"

#include "engine/app/App.h"

namespace engine {

void AddDefaultSystems(App& app) {
    (void)app;
    // One line per engine service, in frame order.
}

}  // namespace engine
