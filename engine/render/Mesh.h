#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    // Scales the material's colour here: white on every shape; a merged mesh of parts in
    // different colours carries each part's colour (StaticBatch).
    glm::vec3 color{1.0f};
};

// Triangle mesh in CPU memory; the renderer uploads it on first use. Front faces wind
// counter-clockwise around their outward normal (right-handed), and every procedural
// mesh is centred on its origin. Shared between renderers through shared_ptr. Procedural
// shapes are built when first read, so a run that never draws (headless) never builds
// them.
class Mesh {
  public:
    using Builder = std::function<void(std::vector<Vertex>&, std::vector<std::uint32_t>&)>;

    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // Built by build on first read.
    explicit Mesh(Builder build);

    const std::vector<Vertex>& Vertices() const {
        Realize();
        return vertices_;
    }
    const std::vector<std::uint32_t>& Indices() const {
        Realize();
        return indices_;
    }
    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // False while a builder's data has not been made yet.
    bool Realized() const { return !build_; }

    std::uint64_t Id() const { return id_; }
    std::uint64_t Revision() const {  // grows on SetData
        Realize();
        return revision_;
    }
    glm::vec3 BoundsMin() const {
        Realize();
        return boundsMin_;
    }
    glm::vec3 BoundsMax() const {
        Realize();
        return boundsMax_;
    }

    // Procedural shapes. Sizes are full extents unless named radius.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y; height is the full height including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 20, int capRings = 6);
    // Along y; a top radius of 0 makes a cone.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 24, float topRadius = -1.0f);
    // A ring lying in the xz plane around the y axis.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f,
                                       int majorSegments = 32, int minorSegments = 12);
    // In the xz plane, facing +y; uv 0..1 across it.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 1);
    // In the xy plane, facing -z (towards a camera looking down +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

  private:
    void ComputeBounds();
    void Realize() const {
        if (build_)
            RealizeNow();
    }
    void RealizeNow() const;

    mutable std::vector<Vertex> vertices_;
    mutable std::vector<std::uint32_t> indices_;
    mutable glm::vec3 boundsMin_{0.0f};
    mutable glm::vec3 boundsMax_{0.0f};
    std::uint64_t id_;
    mutable std::uint64_t revision_ = 0;
    mutable Builder build_;
};

}  // namespace engine
