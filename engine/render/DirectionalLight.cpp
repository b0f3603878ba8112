/*
 * Takes the light's direction from its node and registers the light while it is enabled; Main
 * returns the registry's front entry, or null when it is empty.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Node.h"
#include "engine/render/Registry.h"

namespace engine {

glm::vec3 DirectionalLight::Direction() const {
    return GetNode().Forward();
}

DirectionalLight* DirectionalLight::Main() {
    const auto& all = Registry<DirectionalLight>::Items();
    return all.empty() ? nullptr : all.front();
}

void DirectionalLight::OnEnable() {
    Registry<DirectionalLight>::Add(this);
}
void DirectionalLight::OnDisable() {
    Registry<DirectionalLight>::Remove(this);
}

}  // namespace engine
