#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registry.h"

namespace engine {

class StaticBatch;

// Draws a mesh at its node's world transform with this renderer's own material.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, Material material = {})
        : mesh_(std::move(mesh)), material_(std::move(material)) {}
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // This renderer's material instance; edits show on this renderer only.
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }
    void SetMaterial(const Material& m) { material_ = m; }

    // Shorthands for the properties tweens and game code touch.
    Color GetColor() const { return material_.color; }
    void SetColor(const Color& c) { material_.color = c; }
    float Alpha() const { return material_.color.a; }
    void SetAlpha(float a) { material_.color.a = a; }
    glm::vec2 TextureOffset() const { return material_.textureOffset; }
    void SetTextureOffset(const glm::vec2& o) { material_.textureOffset = o; }

    // World-space centre of the mesh bounds (transparent sorting).
    glm::vec3 WorldBoundsCenter() const;

    // Set by whoever builds the object: it is not meant to move, change its look or go away
    // while its scene lives, so it may be drawn merged with others (StaticBatch). A merged
    // renderer that changes after all is given back to drawing on its own.
    bool Static() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }
    // Drawn as part of a batch now, not on its own.
    bool Merged() const { return batch_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class StaticBatch;
    Registry<MeshRenderer>::Room registryRoom_;
    StaticBatch* batch_ = nullptr;
    bool static_ = false;
    std::shared_ptr<Mesh> mesh_;
    Material material_;
};

}  // namespace engine
