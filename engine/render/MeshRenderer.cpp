/*
 * Keeps a mesh renderer in the Registry between enable and disable, and computes its world bounds
 * centre, which builds a mesh not yet realized.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/Registry.h"

namespace engine {

glm::vec3 MeshRenderer::WorldBoundsCenter() const {
    const glm::vec3 local =
        mesh_ ? (mesh_->BoundsMin() + mesh_->BoundsMax()) * 0.5f : glm::vec3(0.0f);
    return GetNode().TransformPoint(local);
}

void MeshRenderer::OnEnable() {
    Registry<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    Registry<MeshRenderer>::Remove(this);
}

}  // namespace engine
