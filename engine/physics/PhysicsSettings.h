#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/JsonReader.h"

namespace engine {

// The project's physics settings: world gravity, layer names (index = layer number) and
// the layer pairs that do not collide. Read from the "Physics Settings" asset.
struct PhysicsSettings {
    static constexpr const char* kResourcePath = "Physics Settings";

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::string> layers{"Default"};
    std::vector<std::pair<std::string, std::string>> ignoreCollisions;

    // Throws DataError naming the file and the field.
    static PhysicsSettings Read(const JsonReader& r);
    // The asset when there is one, the built-in values (gravity, "Default") otherwise.
    static PhysicsSettings Load();
    // Sets the layer names and the collision matrix.
    void ApplyLayers() const;
};

}  // namespace engine
