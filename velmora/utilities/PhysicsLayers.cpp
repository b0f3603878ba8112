/*
 * Checks that each layer name used in code resolves to a number, and throws at the first that
 * doesn't. With both Unit and UnitBall unnamed, the error mentions only Unit, which comes first in
 * the list.
 */
#include "velmora/utilities/PhysicsLayers.h"

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSettings.h"

namespace velmora {

void PhysicsLayers::RequireNamed() {
    const char* path = engine::PhysicsSettings::kResourcePath;
    for (const char* name : {Ground, Obstacle, IgnoreUnit, Unit, UnitBall}) {
        // Zero is a valid layer number, so only a negative result counts as unnamed.
        if (engine::Layers::NameToLayer(name) >= 0)
            continue;
        const std::string file = engine::Resources::FileFor(path).string();
        // Reached only after a failed lookup, to tell an absent file from an absent name.
        if (!engine::Resources::Exists(path))
            throw engine::DataError(file, "", "is missing; it names the game's physics layers");
        throw engine::DataError(file, "layers",
                                std::string("names no layer \"") + name +
                                    "\", which the game's colliders and sensors use");
    }
}

}  // namespace velmora
