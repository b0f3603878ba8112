#include "engine/render/MeshRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/Registry.h"
#include "engine/render/StaticBatch.h"

namespace engine {

glm::vec3 MeshRenderer::WorldBoundsCenter() const {
    const glm::vec3 local =
        mesh_ ? (mesh_->BoundsMin() + mesh_->BoundsMax()) * 0.5f : glm::vec3(0.0f);
    return GetNode().TransformPoint(local);
}

MeshRenderer::~MeshRenderer() {
    if (batch_)
        batch_->Release(*this);
}

void MeshRenderer::OnEnable() {
    Registry<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    Registry<MeshRenderer>::Remove(this);
    // Off or going away: its batch stops drawing it.
    if (batch_)
        batch_->Release(*this);
}

}  // namespace engine
